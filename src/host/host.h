#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace beatloom {

class Form;

enum class ModalResult { Ok = 1, Cancel = 2 };

// The user left a form in a state the command cannot go on from (a scripted run whose answer
// the form refused). The run ends with nothing more written.
class CommandAbandoned : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Replace?" answered No: the file `Name()` stays as it was, and the run writes nothing to it.
class ReplaceDeclined : public CommandAbandoned {
 public:
  explicit ReplaceDeclined(const std::string& name) : CommandAbandoned("'" + name + "' was kept"), name_(name) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// What a command needs of the platform: forms, the WAV file dialogs, the status surface,
// messages and playback.
class Host {
 public:
  virtual ~Host() = default;
  // Runs the form until it closes; the form's own logic decides when that is.
  virtual ModalResult ShowModal(Form& form) = 0;
  // The full path confirmed in the sound file-open dialog titled `title`, or nothing when cancelled.
  virtual std::optional<std::string> BrowseWav(const std::string& title) = 0;
  // The full paths of one or more existing files confirmed in the sound file-open dialog titled
  // `title`, in the order chosen; none when cancelled. A host that picks one file at a time
  // gives that one.
  virtual std::vector<std::string> BrowseWavFiles(const std::string& title) {
    std::vector<std::string> paths;
    if (auto path = BrowseWav(title)) paths.push_back(std::move(*path));
    return paths;
  }
  // The full path confirmed in a WAV file-save dialog titled `title`, which asks before a file is
  // replaced, or nothing when cancelled.
  virtual std::optional<std::string> BrowseSaveWav(const std::string& title) = 0;
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  virtual void Notice(const std::string& caption, const std::string& text) = 0;
  virtual void Play(const std::string& path) = 0;
  // Asked before an output replaces the existing file `path`: the window host asks its user;
  // the others replace, as the command line documents.
  virtual bool MayReplace(const std::string& /*path*/) { return true; }
  // Whether a form whose file was refused (it cannot be read or written, or "Replace?" was
  // answered No) is shown again, with what was typed, for its user to correct: the window host
  // does so; the others end the run, as the command line documents.
  virtual bool AsksAgain() const { return false; }
  // Plays `path` from its frame `first`; only a document window asks.
  virtual void PlayFrom(const std::string& path, std::uint64_t /*first*/) { Play(path); }
  // Stops what Play started, if it still plays; only a document window asks.
  virtual void Stop() {}
  // How far into the sound that Play(path) started playback is, in seconds (0 while it is about
  // to start); nothing once it has ended or been stopped, or when another sound plays. Only a
  // document window asks.
  virtual std::optional<double> PlayedSeconds(const std::string& /*path*/) const { return std::nullopt; }
};

}  // namespace beatloom
