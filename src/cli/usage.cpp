#include "cli/usage.h"

#include <algorithm>
#include <cctype>

#include "cli/nearest.h"

namespace beatloom {
namespace {

// "-1" and "-.5" are values (a pan period typed negative), not options.
bool LooksLikeOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1])) && arg[1] != '.';
}

std::vector<std::string> LongNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const auto& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

// The first option, up to any "=", that neither the command nor the program knows.
std::string UnknownOption(CLI::App& app, CLI::App* command, std::vector<std::string>::const_iterator from,
                          std::vector<std::string>::const_iterator to) {
  for (auto arg = from; arg != to && *arg != "--"; ++arg) {
    if (!LooksLikeOption(*arg)) continue;
    const std::string name = arg->substr(0, arg->find('='));
    if ((command && command->get_option_no_throw(name)) || app.get_option_no_throw(name)) continue;
    std::vector<std::string> known = LongNames(app);
    if (command) known = LongNames(*command);
    return "unknown option '" + name + "'" + DidYouMean(name, known);
  }
  return {};
}

}  // namespace

std::string UsageError(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args) {
  std::vector<std::string> commands;
  for (const CLI::App* command : app.get_subcommands({})) commands.push_back(command->get_name());

  auto named = args.begin();
  while (named != args.end() && LooksLikeOption(*named)) ++named;
  if (auto unknown = UnknownOption(app, nullptr, args.begin(), named); !unknown.empty()) return unknown;
  if (named == args.end()) return "a command is required: " + CLI::detail::join(commands, ", ");
  if (std::find(commands.begin(), commands.end(), *named) == commands.end())
    return "unknown command '" + *named + "'" +
           (Nearest(*named, commands) ? DidYouMean(*named, commands)
                                      : "; the commands are " + CLI::detail::join(commands, ", "));
  if (auto unknown = UnknownOption(app, app.get_subcommand(*named), named + 1, args.end()); !unknown.empty()) return unknown;
  return error.what();
}

}  // namespace beatloom
