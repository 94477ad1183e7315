#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <memory>
#include <span>
#include <string>

#include "io/file_system.h"
#include "io/output_format.h"
#include "read/sound_reader.h"
#include "io/sound_writer.h"

namespace beatloom {

// An input's frames as an output of another width takes them: interleaved, as whole numbers at
// full scale 2^31 (libsndfile's int) or as doubles at full scale 1. Each Read gives whole
// frames, as many as fit, and fewer only at the end.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual std::size_t Read(std::span<int> into) = 0;
  virtual std::size_t Read(std::span<double> into) = 0;
  // The bytes of whole frames as the file stores them; gives the bytes read.
  virtual std::size_t Read(std::span<std::byte> into) = 0;
};

// One sample's bytes, moved as they are.
template <std::size_t N>
struct SampleBytes {
  std::array<std::byte, N> bytes;
};

// True when the frames OpenFrames gives of `sound` for `layout` are stored as `layout` stores
// them, little-endian samples of one encoding, so that their bytes move as they are.
bool SameBytes(const SoundFile& sound, const SoundLayout& layout);
// True when the frames OpenFrames gives of `sound` for `width` are the file's own float or
// double samples, which move as doubles whatever the output's width.
bool FloatFrames(const SoundFile& sound, SampleWidth width);

// The samples of a block, whatever their kind.
template <typename T>
std::size_t ReadValues(FrameSource& source, std::span<T> into) {
  if constexpr (std::is_arithmetic_v<T>) {
    return source.Read(into);
  } else {
    return source.Read(std::as_writable_bytes(into)) / sizeof(T);
  }
}
template <typename T>
void WriteValues(SoundWriter& writer, std::span<const T> values) {
  if constexpr (std::is_arithmetic_v<T>) {
    writer.Write(values);
  } else {
    writer.Write(std::as_bytes(values));
  }
}

// The frames of `sound`, opened from `name`, for an output of `width`: the 16-bit values of its
// canonical stream where it is 16-bit or the output is, so that they are the values every
// command reads; else the file's own samples as libsndfile reads them, so that 24-bit, 32-bit
// and float samples move without rounding. Either way no more frames than the canonical stream
// holds, from frame `first` on (none past the end). `sound.stream` stays where the reading
// leaves it.
std::unique_ptr<FrameSource> OpenFrames(FileSystem& files, const std::string& name, SoundFile& sound,
                                        SampleWidth width, std::uint64_t first = 0);

}  // namespace beatloom
