#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/stream.h"

namespace beatloom {

// The canonical 44-byte header of a 16-bit PCM file; offsets of the fields the commands touch.
struct WavHeader {
  static constexpr std::size_t kSize = 44;
  static constexpr std::uint64_t kRiffSize = 4;
  static constexpr std::uint64_t kChannels = 22;
  static constexpr std::uint64_t kSampleRate = 24;
  static constexpr std::uint64_t kByteRate = 28;
  static constexpr std::uint64_t kBlockAlign = 32;
  static constexpr std::uint64_t kDataTag = 36;
  static constexpr std::uint64_t kDataSize = 40;
};

using HeaderBlock = std::array<std::byte, WavHeader::kSize>;

// Fields of a RIFF file, least significant byte first, and its four-character tags.
std::uint32_t Le32At(std::span<const std::byte> bytes, std::size_t at);
std::uint16_t Le16At(std::span<const std::byte> bytes, std::size_t at);
bool TagAt(std::span<const std::byte> bytes, std::size_t at, const char (&tag)[5]);

// True for the 44-byte layout that the commands read as it stands: "RIFF", "WAVE", a 16-byte
// "fmt " of PCM with 1 or 2 channels of 16 bits, and "data" at 36. Sizes, rates and alignment
// are not judged.
bool IsCanonical(std::span<const std::byte> header);
// The header of a 16-bit PCM file that holds `dataSize` bytes of `channels` x `sampleRate`.
// Fields too small for their value keep its low 32 bits; the RIFF size saturates.
HeaderBlock CanonicalHeader(int channels, std::uint32_t sampleRate, std::uint64_t dataSize);
// Bytes 40..43, unsigned, least significant first.
std::uint32_t DataSizeOf(std::span<const std::byte> header);

// Only the byte at 22 counts: 01 01 is mono.
std::uint8_t ChannelByte(std::span<const std::byte> header);
// Bytes 24..27, unsigned, least significant first.
std::uint32_t SampleRateOf(std::span<const std::byte> header);

// The four slots of `value`: for k = 0..3, its quotient by 256^k truncated toward zero, kept to
// its low 16 bits as a signed value.
std::array<std::int32_t, 4> SplitLe32(std::int32_t value);
// Writes value at offset as the low bytes of its four split slots; leaves the position after them.
void WriteLe32(Stream& file, std::uint64_t offset, std::int32_t value);
void WriteLowByte(Stream& file, std::uint64_t offset, std::int64_t value);

// The largest RIFF size field.
constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFFull;
// Throws FileError when a RIFF size of `riffSize` cannot be written for `name`.
void CheckRiffSize(const std::string& name, std::uint64_t riffSize);
// A size field: unsigned 32-bit little-endian. Below 2^31 these are the bytes WriteLe32 gives.
void WriteSize32(Stream& file, std::uint64_t offset, std::uint64_t size);

// Clipped to the 16-bit range, then truncated toward zero: a loud value stays loud instead of
// wrapping around to its opposite. NaN is silence.
// Inline: the rhythm converts every value with it.
inline std::int16_t ToSample16(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}
// True when ToSample16 has to clip `value` to store it.
inline bool Clips(double value) { return !(value > -32769.0 && value < 32768.0); }

}  // namespace beatloom
