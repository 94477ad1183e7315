#pragma once

#include <optional>
#include <string>
#include <vector>

namespace beatloom {

// The name among `names` that `typed` most likely misspells: the fewest letters inserted,
// removed or changed, at most a third of the word (and at least one). Nothing if none is near.
std::optional<std::string> Nearest(const std::string& typed, const std::vector<std::string>& names);

// "; did you mean 'x'?" for the nearest name, or nothing.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names);

}  // namespace beatloom
