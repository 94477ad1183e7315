#pragma once

#include <cstdint>

#include "io/stream.h"

namespace beatloom {

// What a WAV file says of itself, and what its samples hold.
struct WavInfo {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint64_t dataSize = 0;        // bytes of the data chunk present in the file
  std::uint64_t statedDataSize = 0;  // what the data chunk's size field says
  std::uint64_t frames = 0;
  double durationSeconds = 0.0;
  int peak = 0;  // largest magnitude of a 16-bit sample; 0 for other sample widths
};

// Whether the bytes from `at` to the end of `file` are whole chunks, each with a tag of four
// printable characters: a data chunk of size 0 that such chunks follow is empty, where one that
// ends the file runs to its end (its writer could not seek back).
bool ChunksToTheEnd(Stream& file, std::uint64_t at);
// Walks the chunks of a RIFF WAVE file, leaving the position at the start of its data and the
// peak unread; throws FileError when the file is not one.
WavInfo WalkWavChunks(Stream& file);
// The walk, then the peak of the data's 16-bit samples.
WavInfo ReadWavInfo(Stream& file);

}  // namespace beatloom
