#pragma once

#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/batch.h"

namespace beatloom {

// A command of the command line: the name typed, the line its help shows, the commands of the
// core it runs (none for one the core does not have), and what adds its options and its action.
struct CliCommand {
  std::string_view name;
  std::string_view summary;
  std::vector<int> coreCommands;
  void (*addOptions)(CLI::App* command, Action& action);
};

// Every command of the command line, in the order the help lists them.
const std::vector<CliCommand>& CliCommands();

}  // namespace beatloom
