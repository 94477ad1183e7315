/*
 * Suggests a known name for a mistyped one by computing the Levenshtein distance to each
 * candidate.
 */
#include "cli/nearest.h"

#include <algorithm>
#include <numeric>

namespace beatloom {
namespace {

// One row suffices: before the inner loop overwrites row[j], its old value is saved as the next
// column's diagonal.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> Nearest(const std::string& typed, const std::vector<std::string>& names) {
  std::optional<std::string> best;
  // One above the permitted distance, since the test below is strict: seven letters allow 2, so
  // this starts at 3. On a tie the earlier name stays.
  std::size_t bestDistance = std::max<std::size_t>(1, typed.size() / 3) + 1;
  for (const auto& name : names) {
    const std::size_t distance = EditDistance(typed, name);
    if (distance < bestDistance) best = name, bestDistance = distance;
  }
  return best;
}

std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names) {
  auto nearest = Nearest(typed, names);
  return nearest ? "; did you mean '" + *nearest + "'?" : "";
}

}  // namespace beatloom
