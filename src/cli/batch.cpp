#include "cli/batch.h"

#include <fcntl.h>
#include <spawn.h>

#include <iostream>

extern char** environ;

namespace beatloom {

void BatchHost::Play(const std::string& path) {
  ScriptedHost::Play(path);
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

Batch::Batch() { process.shared.SetConstants(); }

int Batch::Run(int commandNumber) {
  return Report(FindCoreCommand(commandNumber)->run(host, process));
}

int Batch::Report(Outcome outcome) const {
  for (const auto& drawn : host.Texts()) {
    std::string line = drawn.text;
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << '\n';
  }
  for (const auto& notice : host.Notices()) std::cerr << notice << '\n';
  std::cout.flush();
  return outcome == Outcome::Written ? 0 : 1;
}

}  // namespace beatloom
