#pragma once

// Runs beatloom-cli as a child process and captures what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace beatloom::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Runs `exec`, which replaces the process, as a child in `folder` (the current folder if empty),
// and captures what it printed.
template <typename Exec>
CliResult RunChild(const std::string& folder, Exec exec) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    exec();
    ::_exit(127);
  }
  ::close(out[1]), ::close(err[1]);
  // Stderr is small; read stdout first, then stderr.
  CliResult result;
  result.out = ReadAll(out[0]);
  result.err = ReadAll(err[0]);
  ::close(out[0]), ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Runs the command line with these arguments in `folder` (the current folder if empty).
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& folder = "") {
  return RunChild(folder, [&] {
    std::vector<char*> argv{const_cast<char*>(BEATLOOM_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BEATLOOM_CLI, argv.data());
  });
}

}  // namespace beatloom::test
