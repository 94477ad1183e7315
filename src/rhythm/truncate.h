#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace beatloom {

// Truncation toward zero, as every count of the rhythm is taken. Far outside the 64-bit range
// a plain conversion is undefined, so such values saturate (and NaN gives 0); the size check
// before writing refuses whatever they would lead to.
inline std::int64_t Trunc64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (x <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

}  // namespace beatloom
