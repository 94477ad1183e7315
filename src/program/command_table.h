#pragma once

#include <string_view>
#include <vector>

#include "program/process.h"
#include "resources/ids.h"

namespace beatloom {

// A command of the core: its number on the menu bar, its name there and its handler.
struct Command {
  int number;
  std::string_view name;
  Outcome (*run)(Host& host, Process& process);
};

// Every command handler of the core, read by the main frame and by the command line.
const std::vector<Command>& CoreCommands();
const Command* FindCoreCommand(int number);

}  // namespace beatloom
