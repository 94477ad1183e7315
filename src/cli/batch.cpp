#include "cli/batch.h"

#include <fcntl.h>
#include <spawn.h>

#include <iostream>
#include <map>

#include "resources/strings.h"

extern char** environ;

namespace beatloom {
namespace {

// What happened, for the notices whose form has no text of its own.
const std::map<std::string, std::string, std::less<>> kUntoldNotices = {
    {"Incomplete File Read",
     "no opening of the gate was completed, so the output holds only its header (the sizes count the frames "
     "read)."},
};

}  // namespace

void BatchHost::DrawText(int x, int y, const std::string& text) {
  ScriptedHost::DrawText(x, y, text);
  // std::clog is standard error, or nothing in a quiet run.
  (textsToStandardError ? std::clog : std::cout) << text.substr(0, text.find_last_not_of(' ') + 1) << std::endl;
}

// One line per cause: a refusal shown again for the same answer is not printed twice.
void BatchHost::Notice(const std::string& caption, const std::string& text) {
  auto untold = kUntoldNotices.find(caption);
  std::string told = text.empty() && untold != kUntoldNotices.end() ? untold->second : text;
  if (retell) told = retell(caption, told);
  ScriptedHost::Notice(caption, told);
  if (Notices().back() == lastNotice_) return;
  lastNotice_ = Notices().back();
  std::cerr << lastNotice_ << std::endl;
}

ModalResult BatchHost::ShowModal(Form& form) {
  const ModalResult result = ScriptedHost::ShowModal(form);
  if (const std::string refused = refusal ? refusal(form.Id()) : ""; !refused.empty()) {
    Notice(std::string(kAppTitle), refused);
    throw CommandAbandoned(refused);
  }
  return result;
}

void BatchHost::Play(const std::string& path) {
  ScriptedHost::Play(path);
  if (path == StandardStreams::kName) {
    Notice(std::string(kAppTitle), "--play: the output went to standard output; there is no file to play.");
    return;
  }
  posix_spawn_file_actions_t quiet;
  if (posix_spawn_file_actions_init(&quiet) != 0) return;
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // A name that begins with '-' is given as "./-x.wav", never as an option.
  std::string program = "play", quietFlag = "-q", file = path.starts_with('-') ? "./" + path : path;
  char* argv[] = {program.data(), quietFlag.data(), file.data(), nullptr};
  pid_t child;
  posix_spawnp(&child, "play", &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
}

Batch::Batch(const std::string& output) {
  process.shared.SetConstants();
  host.textsToStandardError = output == StandardStreams::kName;
}

Outcome Batch::Run(int commandNumber) { return FindCoreCommand(commandNumber)->run(host, process); }

bool Batch::OutputIsAnInput(const std::vector<std::string>& inputs, const std::string& output) {
  for (const std::string& input : inputs) {
    if (input == StandardStreams::kName && output == StandardStreams::kName) {
      host.Notice(std::string(kAppTitle), "'-' names both an input and the output, which one run cannot take as "
                                          "two streams; name a file for one of them.");
      return true;
    }
    if (input == output || files.SameFile(input, output)) {
      host.Notice(std::string(kAppTitle),
                  "Cannot write '" + output + "': it is the input file; choose another output name.");
      return true;
    }
  }
  return false;
}

int Batch::Status(Outcome outcome, const std::function<std::string()>& whyNotWritten) {
  if (outcome != Outcome::NotWritten) return 0;
  if (host.Notices().empty())
    host.Notice(std::string(kAppTitle), whyNotWritten ? whyNotWritten() : "The command ended without writing.");
  return 1;
}

FormAction TypedFrom(const std::string& option, int control, const std::string& text) {
  return FormAction::Type(control, text).From(option + " '" + text + "'");
}

}  // namespace beatloom
