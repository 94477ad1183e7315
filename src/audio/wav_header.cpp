/*
 * Builds, recognises and patches the plain header of a 16-bit PCM WAV file with one or two
 * channels. CanonicalHeader makes a whole block in memory, the readers take fields out of one, and
 * the Write functions change single fields in a file already laid out. Numbers are stored with the
 * least significant byte first, whatever the machine's own order.
 */
#include "audio/wav_header.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/header_fields.h"

namespace beatloom {

namespace {

// Bits above `width` bytes are dropped: 0x1234 with a width of 2 is stored as 34 12.
void PutLe(HeaderBlock& header, std::size_t at, std::uint64_t value, int width) {
  for (int k = 0; k < width; ++k) header[at + k] = static_cast<std::byte>((value >> (8 * k)) & 0xFF);
}

// The array of 5 is four letters and the closing zero, which is not copied.
void PutTag(HeaderBlock& header, std::size_t at, const char (&tag)[5]) {
  std::memcpy(header.data() + at, tag, 4);
}

}  // namespace

// Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, that is 44100. The caller must see to
// it that four bytes lie at `at`.
std::uint32_t Le32At(std::span<const std::byte> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value * 256 + std::to_integer<std::uint8_t>(bytes[at + k]);
  return value;
}

std::uint16_t Le16At(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) | std::to_integer<unsigned>(bytes[at + 1]) << 8);
}

bool TagAt(std::span<const std::byte> bytes, std::size_t at, const char (&tag)[5]) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

bool IsCanonical(std::span<const std::byte> header) {
  // Must come first, as the field readers below do not check bounds.
  if (header.size() < WavHeader::kSize) return false;
  const std::uint16_t channels = Le16At(header, WavHeader::kChannels);
  return TagAt(header, 0, "RIFF") && TagAt(header, 8, "WAVE") && TagAt(header, 12, "fmt ") &&
         Le32At(header, 16) == 16 && Le16At(header, 20) == 1 && (channels == 1 || channels == 2) &&
         Le16At(header, 34) == 16 && TagAt(header, WavHeader::kDataTag, "data");
}

HeaderBlock CanonicalHeader(int channels, std::uint32_t sampleRate, std::uint64_t dataSize) {
  HeaderBlock header{};
  const ChannelLayout layout{channels, sampleRate};
  PutTag(header, 0, "RIFF");
  // Sizes too great for the field are held at kMaxRiffSize, where cutting them to 4 bytes would
  // leave a small, misleading number.
  PutLe(header, WavHeader::kRiffSize, std::min(HeaderFields(dataSize).RiffSize(), kMaxRiffSize), 4);
  PutTag(header, 8, "WAVE");
  PutTag(header, 12, "fmt ");
  PutLe(header, 16, 16, 4);
  PutLe(header, 20, 1, 2);
  PutLe(header, WavHeader::kChannels, static_cast<std::uint64_t>(channels), 2);
  PutLe(header, WavHeader::kSampleRate, sampleRate, 4);
  PutLe(header, WavHeader::kByteRate, layout.ByteRate(), 4);
  PutLe(header, WavHeader::kBlockAlign, layout.FrameBytes(), 2);
  PutLe(header, 34, 16, 2);
  PutTag(header, WavHeader::kDataTag, "data");
  PutLe(header, WavHeader::kDataSize, std::min<std::uint64_t>(dataSize, kMaxRiffSize), 4);
  return header;
}

std::uint32_t DataSizeOf(std::span<const std::byte> header) { return Le32At(header, WavHeader::kDataSize); }

// Gives the low byte of the two-byte count, which is stored first.
std::uint8_t ChannelByte(std::span<const std::byte> header) {
  return std::to_integer<std::uint8_t>(header[WavHeader::kChannels]);
}

std::uint32_t SampleRateOf(std::span<const std::byte> header) { return Le32At(header, WavHeader::kSampleRate); }

void SplitLe32(SharedState& state) {
  for (std::size_t k = 0; k < 4; ++k)
    state.splitBytes[k] = static_cast<std::int16_t>(state.splitValue / state.powersOf256[k]);
}

// Works through the shared state, so splitValue and splitBytes are overwritten by each call. The
// entries are quotients, and the mask makes bytes of them: 300 splits into 300 and 1, stored as 2C
// 01 00 00. The file is left positioned after the field.
void WriteLe32(SharedState& state, Stream& file, std::uint64_t offset, std::int32_t value) {
  state.splitValue = value;
  SplitLe32(state);
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>(state.splitBytes[k] & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

void WriteLowByte(Stream& file, std::uint64_t offset, std::int64_t value) {
  std::array<std::byte, 1> byte{static_cast<std::byte>(value & 0xFF)};
  file.Seek(offset);
  file.Write(byte);
}

void CheckRiffSize(const std::string& name, std::uint64_t riffSize) {
  // A size of exactly kMaxRiffSize still passes.
  if (riffSize > kMaxRiffSize)
    throw FileError("Cannot write", name, "the result would exceed the 4 GiB limit of a WAV file");
}

void WriteSize32(SharedState& state, Stream& file, std::uint64_t offset, std::uint64_t size) {
  // Throws before anything is written, so the old field survives a refusal.
  CheckRiffSize(file.Name(), size);
  if (size <= 0x7FFFFFFFull) {
    WriteLe32(state, file, offset, static_cast<std::int32_t>(size));
    return;
  }
  // Sizes from 0x80000000 up do not fit the signed value WriteLe32 takes, so they are split here
  // by shifts, leaving the shared state untouched; 0x80000000 is stored as 00 00 00 80.
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>((size >> (8 * k)) & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

}  // namespace beatloom
