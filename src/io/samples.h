#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/stream.h"

namespace beatloom {

// Reads up to into.size() little-endian 16-bit values; returns how many whole values were read.
// A trailing odd byte at the end of the stream is dropped.
std::size_t ReadSamples(Stream& from, std::span<std::int16_t> into);
void WriteSamples(Stream& to, std::span<const std::int16_t> values);

// The largest magnitude of the values, -32768 counting as 32768. A plain loop of minimum and
// maximum, which the compiler turns into vector instructions where it is inlined.
inline int PeakMagnitude(std::span<const std::int16_t> values) {
  std::int16_t highest = 0, lowest = 0;
  for (std::int16_t value : values) {
    highest = std::max(highest, value);
    lowest = std::min(lowest, value);
  }
  return std::max(int{highest}, -int{lowest});
}

// The one rounding of every narrowing: `x`, at full scale 1, as a whole number of `bits` bits,
// rounded half away from zero and clipped; NaN is 0.
inline std::int64_t RoundToBits(double x, int bits) {
  if (std::isnan(x)) return 0;
  const double top = std::ldexp(1.0, bits - 1);
  return static_cast<std::int64_t>(std::clamp(std::round(x * top), -top, top - 1));
}

// The same for a whole number at full scale 2^31 (libsndfile's int), left at that scale: a
// multiple of 2^(32 - bits).
inline std::int32_t NarrowWhole(std::int32_t x, int bits) {
  const std::int64_t step = std::int64_t{1} << (32 - bits);
  const std::int64_t half = step / 2;
  const std::int64_t steps = x >= 0 ? (x + half) / step : -((half - std::int64_t{x}) / step);
  const std::int64_t top = std::int64_t{1} << (bits - 1);
  return static_cast<std::int32_t>(std::clamp(steps, -top, top - 1) * step);
}

}  // namespace beatloom
