#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "audio/file_system.h"
#include "commands/command_table.h"
#include "commands/process.h"
#include "host/scripted_host.h"

namespace beatloom {

// The scripted user of the command line. Each text drawn is printed at once as one line of
// standard output, each notice as one line of standard error. Playing asks the system's `play`
// to sound the file in the background; without it nothing plays and nothing is said.
class BatchHost : public ScriptedHost {
 public:
  void DrawText(int x, int y, const std::string& text) override;
  void Notice(const std::string& caption, const std::string& text) override;
  void Play(const std::string& path) override;

 private:
  std::string lastNotice_;
};

// The batch host: a process and a scripted user. Options become the user's answers.
struct Batch {
  Batch();
  // Runs one command of the core; what it draws and notices is printed as it happens.
  Outcome Run(int commandNumber);
  // The exit status for the outcome. A run that wrote nothing and said nothing says why.
  int Status(Outcome outcome, const std::function<std::string()>& whyNotWritten = {});

  DiskFileSystem files;
  Process process{files};
  BatchHost host;
};

// The answer `text` typed into an edit from an option: a refusal names "OPTION 'TEXT'".
FormAction TypedFrom(const std::string& option, int control, const std::string& text);

// A subcommand fills in `action` when it is chosen; main runs it after parsing.
using Action = std::function<int()>;

void AddInfoCommand(CLI::App& app, Action& action);
void AddRhythmCommand(CLI::App& app, Action& action);
void AddGateCommand(CLI::App& app, Action& action);
void AddConvertCommand(CLI::App& app, Action& action);
void AddSequenceCommand(CLI::App& app, Action& action);

}  // namespace beatloom
