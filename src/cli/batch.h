#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "io/file_system.h"
#include "cli/dry_run.h"
#include "cli/standard_streams.h"
#include "host/scripted_host.h"
#include "program/command_table.h"
#include "program/process.h"

namespace beatloom {

// The scripted user of the command line. Each text drawn is printed at once as one line of
// standard output, each notice as one line of standard error. Playing sounds the file with the
// first player found that plays it and waits for its end; when none does, one warning.
class BatchHost : public ScriptedHost {
 public:
  void DrawText(int x, int y, const std::string& text) override;
  void Notice(const std::string& caption, const std::string& text) override;
  void Play(const std::string& path) override;

  // While standard output carries the file written, the texts go to standard error.
  bool textsToStandardError = false;
  // -q: the texts drawn are printed nowhere; what a command was asked to print still is.
  static inline bool quiet = false;
  // A notice as the command line tells it, naming the files or options it is about, which the
  // window program's notices leave to what the user sees on the screen.
  std::function<std::string(const std::string& caption, const std::string& text)> retell;

 private:
  std::string lastNotice_;
};

// The batch host: a process and a scripted user. Options become the user's answers.
struct Batch {
  // `output` is the file the command writes: "-" sends the texts drawn to standard error, as
  // does a dry run printed as JSON; a dry run writes nothing.
  explicit Batch(const std::string& output, const DryRun& dryRun = {});
  // With --json on a real run, prints its report as one JSON object: on standard output, or on
  // standard error where standard output carried the file.
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  // Runs one command of the core; what it draws and notices is printed as it happens.
  Outcome Run(int commandNumber);
  // Refuses, with one wording however the names are spelled, an output that is one of the
  // inputs; gives true when it did.
  bool OutputIsAnInput(const std::vector<std::string>& inputs, const std::string& output);
  // The exit status for the outcome. A run that wrote nothing and said nothing says why.
  int Status(Outcome outcome, const std::function<std::string()>& whyNotWritten = {});

  DiskFileSystem disk;
  StandardStreams files;
  Process process{files};
  BatchHost host;

 private:
  std::string reported_;  // the command a real run's report names; empty: no report
  bool reportToStandardError_ = false;
};

// The answer `text` typed into an edit from an option: a refusal names "OPTION 'TEXT'".
FormAction TypedFrom(const std::string& option, int control, const std::string& text);

// A subcommand fills in `action` when it is chosen; main runs it after parsing.
using Action = std::function<int()>;

}  // namespace beatloom
