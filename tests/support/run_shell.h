#pragma once

// Runs a bash script as a child process and captures what it printed.

#include <unistd.h>

#include <map>
#include <string>

#include "support/run_cli.h"

namespace beatloom::test {

// Runs `script` with bash in `folder`, with these variables added to the environment.
inline CliResult RunShell(const std::string& script, const std::string& folder,
                          const std::map<std::string, std::string>& variables = {}) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    for (const auto& [name, value] : variables) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]), ::close(err[1]);
  CliResult result;
  result.out = ReadAll(out[0]);
  result.err = ReadAll(err[0]);
  ::close(out[0]), ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace beatloom::test
