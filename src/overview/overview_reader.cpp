#include "overview/overview_reader.h"

#include <algorithm>
#include <vector>

#include "io/samples.h"
#include "wav/wav_header.h"

namespace beatloom {

void ReadOverview(Stream& sound, std::uint64_t first, Overview& overview, std::stop_token stop,
                  const std::function<void()>& added) {
  const auto channels = static_cast<std::uint64_t>(overview.Channels());
  sound.Seek(WavHeader::kSize + first * channels * 2);
  // A mebibyte a read: few system calls, and the fold runs long.
  std::vector<std::int16_t> block((std::size_t{1} << 19) / channels * channels);
  for (std::uint64_t left = overview.Frames(); left > 0 && !stop.stop_requested();) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size() / channels, left) * channels);
    const std::size_t got = ReadSamples(sound, std::span(block).first(want));
    if (got < want) throw FileError("Cannot read", sound.Name(), "it got shorter while it was read");
    overview.Add(std::span(block).first(got));
    left -= got / channels;
    if (added) added();
  }
}

}  // namespace beatloom
