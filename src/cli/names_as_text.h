#pragma once

#include <string>

namespace beatloom {

// A name's bytes as a JSON string: each byte that is not part of well-formed UTF-8 is U+FFFD.
std::string JsonString(const std::string& text);

// A line of text with its control characters shown as \xHH, so that a name cannot move the
// terminal's cursor or split a line in two.
std::string Printable(const std::string& text);

}  // namespace beatloom
