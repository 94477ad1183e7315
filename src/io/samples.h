#pragma once

#include <algorithm>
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

}  // namespace beatloom
