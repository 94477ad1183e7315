#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "io/file_system.h"
#include "read/frame_source.h"
#include "io/output_format.h"
#include "io/sound_writer.h"

namespace beatloom {

// The layout of an output whose canonical 16-bit data would be `canonicalDataBytes` long, for
// inputs whose widest width is `inputWidth`: the input's width where the format holds it (or
// --bits), and a WAV past 4 GiB as RF64. Throws FileError naming the file when the format cannot
// hold the width --bits asks for, or the size (a 32-bit container past 4 GiB, or WAV with RF64
// refused).
SoundLayout PlanOutput(const std::string& fileName, const OutputChoice& choice, SampleWidth inputWidth,
                       int channels, std::uint32_t sampleRate, std::uint64_t canonicalDataBytes);
// The data size that the canonical header of an output of `dataSize` bytes of data from
// `dataStart` on states: its own where the header holds it. An encoded output of a format
// without a 4 GiB limit is encoded from every frame of its canonical bytes, whatever their header
// says: its header states the largest size it holds. Throws FileError naming the file and its
// format for a WAV output, or one of a format of 32-bit sizes, that cannot hold the data.
std::uint64_t StatedDataSize(const std::string& fileName, const OutputChoice& choice, std::uint64_t dataSize,
                             std::uint64_t dataStart);
// True for the canonical 44-byte 16-bit WAV that the commands write byte by byte.
bool IsCanonical(const SoundLayout& layout);
// The one line said when a WAV output is written as RF64.
std::string Rf64Notice(const std::string& fileName);

// The output of a command that writes the canonical 16-bit WAV bytes, header patches and all.
// For a name whose format is WAV, the output file itself; for any other format, a canonical WAV
// in a temporary file beside the target, encoded into the target's own output file at Commit(),
// from the channels and rate its header then states; its Size() is then the encoded file's.
std::unique_ptr<OutputFile> CreateSoundOutput(FileSystem& files, const std::string& fileName,
                                              const OutputChoice& choice);

// Whether frames reach the writer of `layout` as doubles (float outputs, and the lossy encoders,
// which work in float) or as whole numbers.
bool UsesDoubles(const SoundLayout& layout);

// Calls `move` with a value of the kind the frames of `sound` move in for `layout`: a sample's
// bytes where they are stored alike and `bytesMayMove`, else doubles (for a float output or a
// float input) or whole numbers; the writer narrows either to the output's width.
template <typename Move>
void WithSampleKind(const SoundFile& sound, const SoundLayout& layout, bool bytesMayMove, Move&& move) {
  if (bytesMayMove && SameBytes(sound, layout)) {
    switch (BytesPerSample(layout.width)) {
      case 2: return move(SampleBytes<2>{});
      case 3: return move(SampleBytes<3>{});
      case 4: return move(SampleBytes<4>{});
      default: return move(SampleBytes<8>{});
    }
  }
  if (UsesDoubles(layout) || FloatFrames(sound, layout.width)) return move(double{});
  return move(int{});
}

// Moves `frames` frames of `inChannels` from `source` to `writer` a block at a time, each block
// passed through `map(in, out)`, which fills `out` with the block's frames of `outChannels`.
// Throws FileError naming `name` when the source ends early.
template <typename T, typename Map>
void MoveFrames(FrameSource& source, SoundWriter& writer, const std::string& name, int inChannels, int outChannels,
                std::uint64_t frames, Map map) {
  // Values reach an encoder, whose output may depend on how they come, in the blocks they always
  // have; a sample's bytes, in blocks of a megabyte or more each way, which the reads and writes
  // pass on without a copy.
  const std::size_t narrowest = sizeof(T) * static_cast<std::size_t>(std::min(inChannels, outChannels));
  const std::uint64_t blockFrames = std::is_arithmetic_v<T> ? 1 << 15 : ((1 << 20) + narrowest - 1) / narrowest;
  std::vector<T> in(blockFrames * static_cast<std::size_t>(inChannels));
  std::vector<T> out(blockFrames * static_cast<std::size_t>(outChannels));
  for (std::uint64_t left = frames; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min(left, blockFrames));
    const std::size_t got = ReadValues(source, std::span(in).first(want * static_cast<std::size_t>(inChannels)));
    const std::size_t gotFrames = got / static_cast<std::size_t>(inChannels);
    if (gotFrames == 0) throw FileError("Cannot read", name, "the file changed while it was read");
    const auto block = std::span(out).first(gotFrames * static_cast<std::size_t>(outChannels));
    map(std::span<const T>(in).first(got), block);
    WriteValues(writer, std::span<const T>(block));
    left -= gotFrames;
  }
}

}  // namespace beatloom
