#pragma once

#include <string_view>
#include <vector>

#include "program/process.h"

namespace beatloom {

// Command numbers of the menu bar.
enum CommandNumber : int {
  kCmdAddFile = 124,
  kCmdGenerateRhythm = 32771,
  kCmdGate = 32772,
  kCmdQuit = 32775,
  kCmdConversion = 32776,
  kCmdCreateFile = 32779,
  kCmdAbout = 57664,
  kCmdHelpTopics = 57667,
  kCmdNewDocument = 57600,
  kCmdContextHelp = 57669,
  kCmdHelp = 57670,
};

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
