#pragma once

// Small helpers for building and reading WAV bytes in tests.

#include <cstdint>
#include <string>
#include <vector>

namespace beatloom::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
inline void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = (v >> (8 * k)) & 0xFF;
}
inline std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
inline std::int16_t Sample(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

// The canonical 44-byte header of a 16-bit PCM file with the given sizes.
inline Bytes Header(int channels, std::uint32_t rate, std::uint32_t dataSize) {
  Bytes b(44, 0);
  std::string tags = "RIFF    WAVEfmt ";
  for (int i = 0; i < 16; ++i) b[i] = tags[i];
  PutLe32(b, 4, dataSize + 36);
  PutLe32(b, 16, 16);
  PutLe16(b, 20, 1);
  PutLe16(b, 22, channels);
  PutLe32(b, 24, rate);
  PutLe32(b, 28, rate * channels * 2);
  PutLe16(b, 32, channels * 2);
  PutLe16(b, 34, 16);
  b[36] = 'd', b[37] = 'a', b[38] = 't', b[39] = 'a';
  PutLe32(b, 40, dataSize);
  return b;
}

// A canonical file holding these interleaved values.
inline Bytes Wav(int channels, std::uint32_t rate, const std::vector<std::int16_t>& values) {
  Bytes b = Header(channels, rate, static_cast<std::uint32_t>(values.size() * 2));
  for (std::int16_t v : values) {
    b.push_back(static_cast<std::uint16_t>(v) & 0xFF);
    b.push_back(static_cast<std::uint16_t>(v) >> 8);
  }
  return b;
}

// The values after a 44-byte header.
inline std::vector<std::int16_t> Values(const Bytes& b, std::size_t from = 44) {
  std::vector<std::int16_t> values;
  for (std::size_t at = from; at + 1 < b.size(); at += 2) values.push_back(Sample(b, at));
  return values;
}

}  // namespace beatloom::test
