#include "wav/wav_info.h"

#include <algorithm>
#include <array>
#include <vector>

#include "io/samples.h"
#include "wav/wav_header.h"

namespace beatloom {

bool ChunksToTheEnd(Stream& file, std::uint64_t at) {
  const std::uint64_t size = file.Size();
  if (at >= size) return false;
  while (at < size) {
    std::array<std::byte, 8> chunk;
    if (size - at < chunk.size()) return false;
    file.Seek(at);
    if (file.ReadFull(chunk) < chunk.size()) return false;
    for (std::size_t i = 0; i < 4; ++i)
      if (const auto c = std::to_integer<unsigned>(chunk[i]); c < 0x20 || c > 0x7E) return false;
    const std::uint64_t length = Le32At(chunk, 4);
    const std::uint64_t rest = size - at - chunk.size();
    if (length > rest) return false;
    // The pad byte of an odd chunk may be missing at the very end.
    at += chunk.size() + std::min(rest, length + (length & 1));
  }
  return true;
}

WavInfo WalkWavChunks(Stream& file) {
  auto refuse = [&](const std::string& reason) { return FileError("Cannot read", file.Name(), reason); };
  std::uint64_t size = file.Size();
  std::array<std::byte, 12> riff;
  file.Seek(0);
  if (file.ReadFull(riff) < riff.size()) throw refuse("too short for a WAV header");
  if (!TagAt(riff, 0, "RIFF") || !TagAt(riff, 8, "WAVE")) throw refuse("not a RIFF WAVE file");

  WavInfo info;
  bool haveFormat = false;
  std::uint64_t at = 12;
  for (;;) {
    // Chunk sizes come from the file: each step is checked against the real end, never trusted.
    std::array<std::byte, 8> chunk;
    if (at > size || size - at < chunk.size()) throw refuse("no data chunk");
    file.Seek(at);
    if (file.ReadFull(chunk) < chunk.size()) throw refuse("no data chunk");
    std::uint64_t length = Le32At(chunk, 4);
    if (TagAt(chunk, 0, "fmt ")) {
      std::array<std::byte, 16> format;
      if (length < format.size() || file.ReadFull(format) < format.size()) throw refuse("format chunk too short");
      info.channels = Le16At(format, 2);
      info.sampleRate = Le32At(format, 4);
      info.bitsPerSample = Le16At(format, 14);
      haveFormat = true;
    } else if (TagAt(chunk, 0, "data")) {
      if (!haveFormat) throw refuse("data chunk before the format chunk");
      // A size of 0, as a writer that could not seek back leaves it, holds the rest of the file,
      // unless other chunks follow it.
      const std::uint64_t rest = size - std::min(size, at + 8);
      info.statedDataSize = length;
      info.dataSize = length == 0 && !ChunksToTheEnd(file, at + 8) ? rest : std::min(length, rest);
      file.Seek(at + 8);
      break;
    }
    at += 8 + length + (length & 1);
  }

  unsigned frameBytes = info.channels * ((info.bitsPerSample + 7u) / 8u);
  if (frameBytes > 0) info.frames = info.dataSize / frameBytes;
  if (info.sampleRate > 0) info.durationSeconds = static_cast<double>(info.frames) / info.sampleRate;
  return info;
}

WavInfo ReadWavInfo(Stream& file) {
  WavInfo info = WalkWavChunks(file);
  if (info.bitsPerSample == 16) {
    std::vector<std::int16_t> block(1 << 15);
    std::uint64_t left = info.dataSize / 2;
    while (left > 0) {
      auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
      std::size_t got = ReadSamples(file, std::span(block).first(want));
      info.peak = std::max(info.peak, PeakMagnitude(std::span(block).first(got)));
      // A short read ends the loop; the peak then covers what was read.
      if (got < want) break;
      left -= got;
    }
  }
  return info;
}

}  // namespace beatloom
