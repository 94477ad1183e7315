#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>

#include "io/signal_cleanup.h"
#include "cli/batch.h"
#include "cli/command_list.h"
#include "cli/help_format.h"
#include "cli/standard_output.h"
#include "cli/usage.h"
#include "resources/strings.h"
#ifdef _WIN32
#include "cli/console.h"
#endif

namespace {

int RunCommandLine(CLI::App& app, int argc, char** argv) {
  using namespace beatloom;
  app.set_version_flag("-V,--version", std::string("beatloom-cli ") + BEATLOOM_VERSION);
  app.require_subcommand(1);
  // A name that begins with '/' is a file on every system, never a Windows-style option.
  app.allow_windows_style_options(false);
  // Every command's help in 80 columns; a command that sets its own formatter derives from it.
  app.formatter(std::make_shared<HelpFormat>());
  // The program's options may also follow the command's.
  app.fallthrough();
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "Print none of the texts a run shows as it goes; what was asked for is printed");
  Action action;
  for (const CliCommand& command : CliCommands())
    command.addOptions(app.add_subcommand(std::string(command.name), std::string(command.summary)), action);
  std::string topic;
  auto* help = app.add_subcommand("help", "Describe the commands, or the options of one COMMAND");
  help->add_option("COMMAND", topic, "The command to describe");
  help->callback([&] {
    action = [&] {
      // Through the formatters, as --help shows them: App::help would describe "help" itself.
      if (topic.empty()) {
        std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        return 0;
      }
      for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == topic) {
          std::cout << command->get_formatter()->make_help(command, app.get_name() + " " + topic,
                                                           CLI::AppFormatMode::Normal);
          return 0;
        }
      std::cerr << kAppTitle << ": " << UnknownCommand(app, topic) << " See 'beatloom-cli --help'." << std::endl;
      return 2;
    };
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    std::cerr << kAppTitle << ": " << UsageError(app, error, {argv + 1, argv + argc}) << std::endl;
    return 2;
  }
  BatchHost::quiet = quiet;
  return action();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace beatloom;
  HandleFileSignals();
#ifdef _WIN32
  WideArguments arguments;
  argc = arguments.Count();
  argv = arguments.Values();
  BinaryStandardStreams();
#else
  // A reader of standard output that went away must not end a run that is writing its file.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  StandardOutput err(STDERR_FILENO, std::cerr);
  StandardOutput out;
  CLI::App app{"Beatloom: rhythms, gates, joins and channel conversion of sound files.",
               "beatloom-cli"};
  int status = RunCommandLine(app, argc, argv);
  // The exit status tells whether the output file was written; for `info`, what it prints is
  // its output, and a reader that went away ends it quietly, as it ends the usual tools.
  const bool info = app.got_subcommand("info");
  if (info && out.Error() == EPIPE) return status;
  if (!out.Finish() && info) status = std::max(status, 1);
  return status;
}
