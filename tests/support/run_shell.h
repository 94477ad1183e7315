#pragma once

// Runs a bash script as a child process and captures what it printed.

#include <map>
#include <string>

#include "support/run_cli.h"

namespace beatloom::test {

// Runs `script` with bash in `folder`, with these variables added to the environment.
inline CliResult RunShell(const std::string& script, const std::string& folder,
                          const std::map<std::string, std::string>& variables = {}) {
  return RunChild(folder, [&] {
    for (const auto& [name, value] : variables) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
  });
}

}  // namespace beatloom::test
