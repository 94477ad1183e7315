#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/stream.h"

namespace beatloom {

// Reads up to into.size() little-endian 16-bit values; returns how many whole values were read.
// A trailing odd byte at the end of the stream is dropped.
std::size_t ReadSamples(Stream& from, std::span<std::int16_t> into);
void WriteSamples(Stream& to, std::span<const std::int16_t> values);

}  // namespace beatloom
