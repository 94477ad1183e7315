#pragma once

// Runs commands of the core as a user would, on fuzzed files with fuzzed answers, and stops the
// fuzzer when a run breaks a rule that holds for every command.
//
// A fuzz input is the answers, then each file after a "<<FILE>>" mark:
//   answers <<FILE>> in1.wav <<FILE>> in2.wav ...
// The first answer byte picks the output's format among every format written (none: WAV).
// With BEATLOOM_FUZZ_TRACE set in the environment, each run prints its outcome, notices and texts.
// Empty answers mean the baseline answers alone; every answer byte adds the user's own doings
// (typing, checking, pressing, Esc, browsing) on top of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "host/scripted_host.h"
#include "program/command_table.h"
#include "program/process.h"

namespace beatloom::fuzz {

// What the output holds before any run: a file that a failed run must leave as it was.
inline const std::string kOutputBefore = "earlier output";

// Opens for reading are recorded, so that the inputs of a run are known.
class RecordingFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<Stream> OpenRead(const std::string& name) override {
    read.push_back(Plain(name));
    return MemoryFileSystem::OpenRead(name);
  }
  std::vector<std::string> read;
};

class FuzzRun {
 public:
  // Splits the input; fileCount fuzzed files become in1.wav, in2.wav, ... (empty when absent).
  FuzzRun(const std::uint8_t* data, std::size_t size, int fileCount);

  static std::string InputName(int k) { return "in" + std::to_string(k) + ".wav"; }

  // The answers of a plain user for the n-th showing of a form (n from 0).
  void Baseline(int formId, std::vector<FormAction> actions, int showing = 0);
  // Baseline answers of the WAV file-open dialog, in order.
  void BaselineBrowse(std::vector<std::string> answers) { browse_ = std::move(answers); }
  // A rule of the target for a run that reported its output written: a broken rule is a
  // message. Given the files and the names of those that the run changed.
  using WrittenRule = std::function<std::string(const RecordingFileSystem&, const std::vector<std::string>&)>;
  void CheckWritten(WrittenRule rule) { checkWritten_ = std::move(rule); }
  // The rule of every file written: libsndfile opens it as a mono or stereo file at a rate above
  // 0 and decodes it to its end, as many frames as it states where its format states them
  // exactly.
  static std::string ReadsBack(const RecordingFileSystem& files, const std::vector<std::string>& changed);

  // "out" and the extension of the format the input picked.
  std::string output;

  // Runs the commands in order in one process; aborts on a broken rule.
  void Run(const std::vector<int>& commands);

  RecordingFileSystem files;
  ScriptedHost host;

 private:
  void Fail(const std::string& rule) const;
  void Trace(int command, std::size_t noticesBefore, std::size_t textsBefore, Outcome outcome) const;
  void CheckRun(int command, const std::map<std::string, std::vector<std::byte>>& before,
                std::size_t noticesBefore, std::size_t textsBefore, Outcome outcome);

  std::vector<std::uint8_t> answers_;
  std::map<std::pair<int, int>, std::vector<FormAction>> baseline_;
  std::vector<std::string> browse_;
  WrittenRule checkWritten_;
};

}  // namespace beatloom::fuzz
