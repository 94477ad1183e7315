#include "audio/wav_header.h"

#include <array>
#include <cmath>

namespace beatloom {

std::uint8_t ChannelByte(std::span<const std::byte> header) {
  return std::to_integer<std::uint8_t>(header[WavHeader::kChannels]);
}

std::uint32_t SampleRateOf(std::span<const std::byte> header) {
  std::uint32_t rate = 0;
  for (int k = 3; k >= 0; --k)
    rate = rate * 256 + std::to_integer<std::uint8_t>(header[WavHeader::kSampleRate + k]);
  return rate;
}

void SplitLe32(SharedState& state) {
  for (std::size_t k = 0; k < 4; ++k)
    state.splitBytes[k] = static_cast<std::int16_t>(state.splitValue / state.powersOf256[k]);
}

void WriteSplitBytes(const SharedState& state, Stream& file, std::uint64_t offset) {
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>(state.splitBytes[k] & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

void WriteLe32(SharedState& state, Stream& file, std::uint64_t offset, std::int32_t value) {
  state.splitValue = value;
  SplitLe32(state);
  WriteSplitBytes(state, file, offset);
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

void WriteSize32(SharedState& state, Stream& file, std::uint64_t offset, std::uint64_t size) {
  CheckRiffSize(file.Name(), size);
  if (size <= 0x7FFFFFFFull) {
    WriteLe32(state, file, offset, static_cast<std::int32_t>(size));
    return;
  }
  std::array<std::byte, 4> bytes;
  for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::byte>((size >> (8 * k)) & 0xFF);
  file.Seek(offset);
  file.Write(bytes);
}

}  // namespace beatloom
