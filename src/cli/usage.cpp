#include "cli/usage.h"

#include <algorithm>
#include <cctype>
#include <regex>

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
    // What no option is near may be a file whose name starts with a dash.
    const std::string nearest = DidYouMean(name, known);
    return "unknown option '" + name + "'" +
           (nearest.empty() ? "; if it names a file, use ./" + *arg + " or put -- before it" : nearest);
  }
  return {};
}


// The commands that run, as the list of commands names them: "help" only describes them.
std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> commands;
  for (const CLI::App* command : app.get_subcommands({}))
    if (command->get_name() != "help") commands.push_back(command->get_name());
  return commands;
}

// What sequence was given, in plain words: it takes 2 to 20 inputs and then its output. The word
// after an option that takes a value, given without '=', is that value, not a name.
std::string SequenceCount(CLI::App& app, CLI::App* command, std::vector<std::string>::const_iterator from,
                          std::vector<std::string>::const_iterator to) {
  long names = 0;
  bool optionsEnded = false;
  for (auto arg = from; arg != to; ++arg) {
    if (optionsEnded || !LooksLikeOption(*arg)) {
      ++names;
      continue;
    }
    if (*arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg->find('=') != std::string::npos) continue;
    const CLI::Option* option = command->get_option_no_throw(*arg);
    if (!option) option = app.get_option_no_throw(*arg);
    if (option && option->get_type_size_min() > 0 && arg + 1 != to) ++arg;
  }
  if (names < 3)
    return "sequence needs at least two inputs and an output; it was given " + std::to_string(names) +
           (names == 1 ? " name" : " names");
  return "sequence joins at most 20 inputs; it was given " + std::to_string(names - 1) + " and an output";
}

// CLI11's words for an option given too many or too few values, as every other message says it:
// the option, what it was given, what it takes.
std::string ValueCount(const std::string& what) {
  static const std::regex kTooMany(R"((\S+): At Most (\d+) required but received (\d+))");
  static const std::regex kMissing(R"((\S+): (\d+) required (\S+) missing)");
  std::smatch match;
  if (std::regex_match(what, match, kTooMany))
    return match[1].str() + " takes " + (match[2] == "1" ? "one value" : match[2].str() + " values") +
           "; it was given " + match[3].str();
  if (std::regex_match(what, match, kMissing)) {
    // "BITS:{16,24,32,float}", or the value's name alone.
    std::string value = match[3].str();
    const std::size_t brace = value.find(":{");
    if (brace == std::string::npos || !value.ends_with('}')) return match[1].str() + " needs a value (" + value + ")";
    value = std::regex_replace(value.substr(brace + 2, value.size() - brace - 3), std::regex(","), ", ");
    return match[1].str() + " needs a value: one of " + value;
  }
  return what;
}

// A reason as a sentence: with its full stop, unless it asks.
std::string Sentence(std::string reason) {
  if (!reason.ends_with('.') && !reason.ends_with('?')) reason += '.';
  return reason;
}

}  // namespace

std::string UnknownCommand(const CLI::App& app, const std::string& name) {
  std::vector<std::string> all;
  for (const CLI::App* command : app.get_subcommands({})) all.push_back(command->get_name());
  return Sentence("unknown command '" + name + "'" +
                  (Nearest(name, all) ? DidYouMean(name, all)
                                      : "; the commands are " + CLI::detail::join(CommandNames(app), ", ")));
}

std::string UsageError(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args) {
  const std::vector<std::string> commands = CommandNames(app);
  const std::string seeProgram = " See 'beatloom-cli --help'.";

  auto named = args.begin();
  while (named != args.end() && LooksLikeOption(*named)) ++named;
  if (auto unknown = UnknownOption(app, nullptr, args.begin(), named); !unknown.empty())
    return Sentence(unknown) + seeProgram;
  if (named == args.end()) return "a command is required: " + CLI::detail::join(commands, ", ") + "." + seeProgram;
  const auto all = app.get_subcommands({});
  if (std::none_of(all.begin(), all.end(), [&](const CLI::App* command) { return command->get_name() == *named; }))
    return UnknownCommand(app, *named) + seeProgram;
  const std::string seeCommand = " See 'beatloom-cli " + *named + " --help'.";
  if (auto unknown = UnknownOption(app, app.get_subcommand(*named), named + 1, args.end()); !unknown.empty())
    return Sentence(unknown) + seeCommand;
  if (*named == "sequence" && dynamic_cast<const CLI::ArgumentMismatch*>(&error))
    return SequenceCount(app, app.get_subcommand(*named), named + 1, args.end()) + "." + seeCommand;
  return Sentence(ValueCount(error.what())) + seeCommand;
}

}  // namespace beatloom
