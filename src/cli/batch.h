#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "audio/file_system.h"
#include "commands/command_table.h"
#include "commands/process.h"
#include "host/scripted_host.h"

namespace beatloom {

// The scripted user of the command line. Playing asks the system's `play` to sound the file in
// the background; without it nothing plays and nothing is said.
class BatchHost : public ScriptedHost {
 public:
  void Play(const std::string& path) override;
};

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
  BatchHost host;
};

// A subcommand fills in `action` when it is chosen; main runs it after parsing.
using Action = std::function<int()>;

void AddInfoCommand(CLI::App& app, Action& action);
void AddRhythmCommand(CLI::App& app, Action& action);
void AddGateCommand(CLI::App& app, Action& action);
void AddConvertCommand(CLI::App& app, Action& action);
void AddSequenceCommand(CLI::App& app, Action& action);

}  // namespace beatloom
