#include <algorithm>
#include <csignal>
#include <iostream>

#include "audio/signal_cleanup.h"
#include "cli/batch.h"
#include "cli/standard_output.h"

namespace {

int RunCommandLine(CLI::App& app, int argc, char** argv) {
  using namespace beatloom;
  app.set_version_flag("--version", std::string("beatloom-cli ") + BEATLOOM_VERSION);
  app.require_subcommand(1);
  Action action;
  AddRhythmCommand(app, action);
  AddGateCommand(app, action);
  AddSequenceCommand(app, action);
  AddConvertCommand(app, action);
  AddInfoCommand(app, action);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    app.exit(error);
    return 2;
  }
  return action();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace beatloom;
  HandleFileSignals();
  // A reader of standard output that went away must not end a run that is writing its file.
  std::signal(SIGPIPE, SIG_IGN);
  StandardOutput out;
  CLI::App app{"Beatloom: rhythms, gates, joins and channel conversion of 16-bit WAV files.",
               "beatloom-cli"};
  int status = RunCommandLine(app, argc, argv);
  // The exit status tells whether the output file was written; for `info`, what it prints is
  // its output.
  if (!out.Finish() && app.got_subcommand("info")) status = std::max(status, 1);
  return status;
}
