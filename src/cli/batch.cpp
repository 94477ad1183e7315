#include "cli/batch.h"

#include <fcntl.h>
#ifndef _WIN32
#include <spawn.h>
#endif

#include <iostream>
#include <map>

#include "resources/strings.h"

#ifdef _WIN32
#include "cli/console.h"
#else
extern char** environ;
#endif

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
  std::cout << text.substr(0, text.find_last_not_of(' ') + 1) << std::endl;
}

// One line per cause: a refusal shown again for the same answer is not printed twice.
void BatchHost::Notice(const std::string& caption, const std::string& text) {
  auto untold = kUntoldNotices.find(caption);
  ScriptedHost::Notice(caption, text.empty() && untold != kUntoldNotices.end() ? untold->second : text);
  if (Notices().back() == lastNotice_) return;
  lastNotice_ = Notices().back();
  std::cerr << lastNotice_ << std::endl;
}

void BatchHost::Play(const std::string& path) {
  ScriptedHost::Play(path);
#ifdef _WIN32
  PlayWave(path);
#else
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
#endif
}

Batch::Batch() { process.shared.SetConstants(); }

Outcome Batch::Run(int commandNumber) { return FindCoreCommand(commandNumber)->run(host, process); }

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
