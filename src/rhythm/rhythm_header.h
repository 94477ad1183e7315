#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/stream.h"
#include "host/shared_state.h"

namespace beatloom {

// The copied header ends with the data tag; the data size goes in the size field after it, ahead
// of the values, and the RIFF size counts from byte 8 to the end.
std::uint64_t RiffSizeFor(std::size_t headerLength, std::uint64_t dataSize);
void PatchSizes(SharedState& shared, Stream& file, std::size_t headerLength, std::uint64_t dataSize);

// A mono header turned stereo: channel count 2, byte rate 4 per frame, block alignment 4.
void PatchStereoLayout(SharedState& shared, Stream& file, std::int32_t sampleRate);
// One of two mono files: byte rate 2 per frame, block alignment 2.
void PatchMonoLayout(SharedState& shared, Stream& file, std::int32_t sampleRate);

}  // namespace beatloom
