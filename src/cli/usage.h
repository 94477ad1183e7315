#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace beatloom {

// What was wrong with a command line that the parser refused, in one line: an unknown command
// or option named with the nearest one offered, a count of names in words, or else the parser's
// own reason; then where to look ("See 'beatloom-cli COMMAND --help'.").
// "unknown command 'x'", with the nearest command offered or else the list of them, as a sentence.
std::string UnknownCommand(const CLI::App& app, const std::string& name);

std::string UsageError(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args);

}  // namespace beatloom
