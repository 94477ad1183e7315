#pragma once

#include <string>

namespace beatloom {

// Plays a written file with the system's player and returns once it has played: a warning that
// says what went wrong (no player, or every player tried and how each failed), or nothing.
std::string PlayToTheEnd(const std::string& path);

}  // namespace beatloom
