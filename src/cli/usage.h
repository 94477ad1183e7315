#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace beatloom {

// What was wrong with a command line that the parser refused, in one line: an unknown command
// or option named with the nearest one offered, or else the parser's own reason.
std::string UsageError(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args);

}  // namespace beatloom
