#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/stream.h"

namespace beatloom {

// The rhythm reads a fixed block from the start of its beat file, and its sound from the start
// of the data that follows the data tag.
inline constexpr std::size_t kHeaderBlock = 244;
// The data chunk's size field, between its tag and its first value.
inline constexpr std::size_t kSizeField = 4;

struct BeatHeader {
  std::array<std::byte, kHeaderBlock> block{};
  int channels = 0;
  std::int32_t sampleRate = 0;
  std::size_t headerLength = 0;  // bytes copied to each output: up to and with the data tag
};

// Where the beat's values begin, after the data tag and its size field.
inline std::size_t DataStart(const BeatHeader& header) { return header.headerLength + kSizeField; }

// The end of the first "data" tag at or after byte 36 that lies wholly within the block.
std::optional<std::size_t> DataTagEnd(std::span<const std::byte> block);

// Reads and checks the block; a file that cannot be a beat is refused by name (FileError).
BeatHeader ReadBeatHeader(Stream& input);

// Values the header announces for a file of `fileLength` bytes, at most two seconds of them.
std::int64_t AnnouncedValues(std::uint64_t fileLength, const BeatHeader& header);

// The beat's values (interleaved for stereo), read from the input's current position.
struct Beat {
  std::vector<std::int16_t> values;
  int peak = 0;  // largest magnitude; -32768 counts as 32768
};

// Reads `announced` values; when at most 1000 of them are missing the beat is what was read,
// otherwise it keeps its announced length with zeros for the rest.
Beat ReadBeat(Stream& input, std::int64_t announced);
// The fewest values that ReadBeat gives for `announced`.
std::int64_t LeastBeatValues(std::int64_t announced);

}  // namespace beatloom
