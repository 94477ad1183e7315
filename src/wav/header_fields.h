#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "io/stream.h"
#include "wav/wav_header.h"

namespace beatloom {

// The channels of 16-bit values an output holds at a sample rate: what its channel count, byte
// rate and block alignment fields say.
struct ChannelLayout {
  int channels = 1;
  std::uint32_t sampleRate = 0;

  std::uint64_t FrameBytes() const { return static_cast<std::uint64_t>(channels) * 2; }
  std::uint64_t ByteRate() const { return sampleRate * FrameBytes(); }
};

// What a command writes over the header it copied, once its data is written: the data size in
// the four bytes before the data, the RIFF size, and, when the output's layout is not the
// input's, its channel count, byte rate and block alignment. Every other byte stays as copied.
class HeaderFields {
 public:
  explicit HeaderFields(std::uint64_t dataSize, std::optional<ChannelLayout> layout = std::nullopt,
                        std::uint64_t dataStart = WavHeader::kSize);

  // Every byte after the RIFF size field: the rest of the header and the data.
  std::uint64_t RiffSize() const { return dataStart_ - 8 + dataSize_; }

  // Throws FileError for `name`, naming the first field that cannot hold its value. Called
  // before the output is made, so a refused run writes nothing.
  void Check(const std::string& name) const;
  // Checks, then writes the fields into `file`.
  void Write(Stream& file) const;

 private:
  std::uint64_t dataSize_;
  std::optional<ChannelLayout> layout_;
  std::uint64_t dataStart_;
};

}  // namespace beatloom
