#pragma once

#include <cstdint>

#include "audio/stream.h"

namespace beatloom {

// What a WAV file says of itself, and what its samples hold.
struct WavInfo {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint64_t dataSize = 0;  // bytes of the data chunk present in the file
  std::uint64_t frames = 0;
  double durationSeconds = 0.0;
  int peak = 0;  // largest magnitude of a 16-bit sample; 0 for other sample widths
};

// Walks the chunks of a RIFF WAVE file; throws FileError when the file is not one.
WavInfo ReadWavInfo(Stream& file);

}  // namespace beatloom
