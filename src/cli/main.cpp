#include <iostream>

#include "cli/batch.h"

int main(int argc, char** argv) {
  using namespace beatloom;
  CLI::App app{"Beatloom: rhythms, gates, joins and channel conversion of 16-bit WAV files.",
               "beatloom-cli"};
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
