#include "cli/help_format.h"

#include <regex>
#include <sstream>
#include <utility>

namespace beatloom {
namespace {

// `text` broken at blanks into lines of at most `width` columns (a longer word stands alone).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// "  NAME   text" with the text wrapped in its column, starting on the next line after a long name.
std::string Row(const std::string& name, const std::string& text) {
  constexpr std::size_t kLeft = HelpFormat::kNameColumns;
  std::string row = "  " + name;
  const auto lines = Wrapped(text, HelpFormat::kColumns - kLeft);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 || row.size() >= kLeft) row += "\n" + std::string(kLeft, ' ');
    else row += std::string(kLeft - row.size(), ' ');
    row += lines[i];
  }
  return row + "\n";
}

// A value's name and what its check lets through: "SHAPE" and "{a,b}", "N" and "UINT in [1 - 9]".
std::pair<std::string, std::string> TypeAndCheck(const CLI::Option* option) {
  static const std::regex kChecked(R"(([^:]*):(\{.*\}|\w+ in \[.*\]))");
  const std::string type = option->get_type_name();
  std::smatch match;
  if (!std::regex_match(type, match, kChecked)) return {type, ""};
  return {match[1], match[2]};
}

// "one of a, b" for a list of words, "from 1 to 9" for a range.
std::string InWords(const std::string& check) {
  static const std::regex kRange(R"(\w+ in \[(.*) - (.*)\])");
  std::smatch range;
  if (std::regex_match(check, range, kRange)) return "from " + range[1].str() + " to " + range[2].str();
  std::string words = check.substr(1, check.size() - 2);
  for (std::size_t at = 0; (at = words.find(',', at)) != std::string::npos; at += 2) words.replace(at, 1, ", ");
  return "one of " + words;
}

}  // namespace

std::string HelpFormat::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
  std::string help = Formatter::make_help(app, std::move(name), mode);
  const CLI::App* program = app->get_parent();
  if (!program || mode == CLI::AppFormatMode::Sub) return help;
  std::string common;
  for (const CLI::Option* option : program->get_options())
    if (option->get_name() != "--version" && option->get_name() != "--help")
      common += make_option(option, false);
  while (help.ends_with("\n\n")) help.pop_back();
  return common.empty() ? help : help + "\nOptions of every command:\n" + common;
}

std::string HelpFormat::make_description(const CLI::App* app) const {
  std::string text;
  for (const std::string& line : Wrapped(app->get_description(), kColumns)) text += line + "\n";
  return text;
}

std::string HelpFormat::make_option(const CLI::Option* option, bool positional) const {
  return Row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
}


// The value's own name, without the words it takes (which the description lists).
std::string HelpFormat::make_option_opts(const CLI::Option* option) const {
  if (option->get_type_size() == 0 || option->get_positional()) return "";
  return " " + TypeAndCheck(option).first;
}

// The description, then the values it takes, then the default.
std::string HelpFormat::make_option_desc(const CLI::Option* option) const {
  std::string text = option->get_description();
  if (const std::string check = TypeAndCheck(option).second; !check.empty() && !option->get_positional())
    text += "; " + InWords(check);
  if (!option->get_default_str().empty()) text += "; default " + option->get_default_str();
  return text;
}

std::string HelpFormat::make_subcommand(const CLI::App* command) const {
  return Row(command->get_display_name(true), command->get_description());
}

}  // namespace beatloom
