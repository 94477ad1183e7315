#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "audio/file_system.h"
#include "commands/command_table.h"
#include "commands/process.h"
#include "host/scripted_host.h"

namespace beatloom {

// The batch host: a process and a scripted user. Options become the user's answers.
struct Batch {
  Batch();
  // Runs one command of the core, then prints every text drawn (standard output) and every
  // notice (standard error); gives the exit status.
  int Run(int commandNumber);
  // Prints what the host recorded; the exit status for the outcome.
  int Report(Outcome outcome) const;

  DiskFileSystem files;
  Process process{files};
  ScriptedHost host;
};

// A subcommand fills in `action` when it is chosen; main runs it after parsing.
using Action = std::function<int()>;

void AddInfoCommand(CLI::App& app, Action& action);
void AddRhythmCommand(CLI::App& app, Action& action);
void AddGateCommand(CLI::App& app, Action& action);
void AddConvertCommand(CLI::App& app, Action& action);
void AddSequenceCommand(CLI::App& app, Action& action);

}  // namespace beatloom
