/*
 * Packs and unpacks the header fields that the commands share, least significant byte first
 * whatever the machine's byte order. The readers work on bytes already in memory and, except for
 * IsCanonical, do not check bounds, so callers must pass enough bytes. The writers patch an open
 * stream: they seek to the field's offset and write there, so the position ends after the field. A
 * size goes through WriteSize32, which checks the limit before it touches the stream.
 */
#include "wav/wav_header.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "wav/header_fields.h"

namespace beatloom {

namespace {

void PutLe(HeaderBlock& header, std::size_t at, std::uint64_t value, int width) {
  // Bytes of the value beyond `width` are dropped without notice: 65537 in a 2-byte field is
  // stored as 1.
  for (int k = 0; k < width; ++k) header[at + k] = static_cast<std::byte>((value >> (8 * k)) & 0xFF);
}

void PutTag(HeaderBlock& header, std::size_t at, const char (&tag)[5]) {
  std::memcpy(header.data() + at, tag, 4);
}

}  // namespace

std::uint32_t Le32At(std::span<const std::byte> bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts at the top byte, so 44 AC 00 00 becomes 0xAC44, which is 44100.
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
  // Must come first: the checks after it read up to byte 39 without a bounds test.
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
  // The RIFF size is 36 plus the data size, so it reaches the 32-bit cap 36 bytes before the data
  // size does.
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

std::uint8_t ChannelByte(std::span<const std::byte> header) {
  return std::to_integer<std::uint8_t>(header[WavHeader::kChannels]);
}

std::uint32_t SampleRateOf(std::span<const std::byte> header) { return Le32At(header, WavHeader::kSampleRate); }

std::array<std::int32_t, 4> SplitLe32(std::int32_t value) {
  constexpr std::array<std::int32_t, 4> powersOf256{1, 256, 65536, 16777216};
  std::array<std::int32_t, 4> slots;
  // 100000 gives the slots -31072, 390, 1 and 0, whose low bytes are A0 86 01 00.
  for (std::size_t k = 0; k < 4; ++k) slots[k] = static_cast<std::int16_t>(value / powersOf256[k]);
  return slots;
}

void WriteLe32(Stream& file, std::uint64_t offset, std::int32_t value) {
  const std::array<std::int32_t, 4> slots = SplitLe32(value);
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>(slots[k] & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

void WriteLowByte(Stream& file, std::uint64_t offset, std::int64_t value) {
  std::array<std::byte, 1> byte{static_cast<std::byte>(value & 0xFF)};
  file.Seek(offset);
  file.Write(byte);
}

void CheckRiffSize(const std::string& name, std::uint64_t riffSize) {
  if (riffSize > kMaxRiffSize)
    throw FileError("Cannot write", name, "the result would exceed the 4 GiB limit of a WAV file");
}

void WriteSize32(Stream& file, std::uint64_t offset, std::uint64_t size) {
  CheckRiffSize(file.Name(), size);
  // Beyond this the cast would turn negative, and SplitLe32 truncates negative quotients toward
  // zero, so its low bytes would not be those of the size. Larger sizes are therefore shifted out
  // directly.
  if (size <= 0x7FFFFFFFull) {
    WriteLe32(file, offset, static_cast<std::int32_t>(size));
    return;
  }
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>((size >> (8 * k)) & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

}  // namespace beatloom
