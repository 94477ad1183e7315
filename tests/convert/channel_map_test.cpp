#include "convert/channel_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace beatloom {
namespace {

// Every pair of 16-bit values that gives each sum from -65536 to 65534, in blocks of every
// length up to past two of the widest vectors, so that each length of a loop's tail is met: each
// mean is rounded half away from zero.
TEST(ChannelMap, TheMixOfEverySumIsItsMeanRoundedHalfAwayFromZero) {
  std::vector<std::int16_t> frames;
  for (std::int32_t sum = -65536; sum <= 65534; ++sum) {
    const std::int32_t left = std::clamp(sum, -32768, 32767);
    frames.push_back(static_cast<std::int16_t>(left));
    frames.push_back(static_cast<std::int16_t>(sum - left));
  }
  constexpr std::int16_t kEdges[] = {-32768, -32767, -1, 0, 1, 32766, 32767};
  for (const std::int16_t value : kEdges)
    for (const std::int16_t other : kEdges) frames.push_back(value), frames.push_back(other);
  const auto mean = [](std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(std::round((static_cast<double>(a) + b) / 2));
  };
  for (std::size_t length = 0; length <= 67; ++length) {
    for (std::size_t start = 0; start + length <= frames.size() / 2; start += length + 1 + frames.size() / 2 / 61) {
      SCOPED_TRACE(testing::Message() << length << " frames from " << start);
      const auto in = std::span<const std::int16_t>(frames).subspan(2 * start, 2 * length);
      std::vector<std::int16_t> out(length + 1, 12345);
      MapChannels(in, ChannelMap::Mix, std::span(out).first(length));
      for (std::size_t f = 0; f < length; ++f) ASSERT_EQ(out[f], mean(in[2 * f], in[2 * f + 1])) << "frame " << f;
      EXPECT_EQ(out[length], 12345);  // nothing past the frames written
    }
  }
  std::vector<std::int16_t> whole(frames.size() / 2);
  MapChannels(std::span<const std::int16_t>(frames), ChannelMap::Mix, std::span(whole));
  for (std::size_t f = 0; f < whole.size(); ++f) ASSERT_EQ(whole[f], mean(frames[2 * f], frames[2 * f + 1])) << f;
}


// 24-bit stereo frames whose samples meet every low byte, both halves at their edges and the
// extremes, in every length up to past two of the widest vectors and an odd one past many.
std::vector<std::int32_t> Samples24() {
  std::vector<std::int32_t> samples;
  for (const std::int32_t high : {-32768, -32767, -129, -128, -1, 0, 1, 127, 128, 32766, 32767})
    for (std::int32_t low = 0; low < 256; ++low) samples.push_back(high * 256 + low);
  return samples;
}

std::vector<std::byte> Frames24(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right) {
  std::vector<std::byte> bytes;
  for (std::size_t f = 0; f < left.size(); ++f)
    for (const std::int32_t sample : {left[f], right[f]})
      for (int k = 0; k < 3; ++k) bytes.push_back(static_cast<std::byte>(sample >> (8 * k) & 0xFF));
  return bytes;
}

// The kept channel alone, narrowed to 16 bits half away from zero and clipped at 32767, or its
// three bytes as they are; the other channel's samples change nothing.
TEST(ChannelMap, OneChannelOf24BitFramesIsNarrowedOrKeptAlone) {
  const std::vector<std::int32_t> samples = Samples24();
  std::vector<std::int32_t> reversed(samples.rbegin(), samples.rend());
  const std::vector<std::byte> frames = Frames24(samples, reversed);
  for (const int channel : {0, 1}) {
    const std::vector<std::int32_t>& kept = channel == 0 ? samples : reversed;
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{31},
                                     std::size_t{32}, std::size_t{33}, std::size_t{67}, samples.size()}) {
      SCOPED_TRACE(testing::Message() << "channel " << channel << ", " << length << " frames");
      const auto in = std::span(frames).first(6 * length);
      std::vector<std::int16_t> narrowed(length + 1, 12345);
      NarrowChannel24(in, channel, std::span(narrowed).first(length));
      std::vector<std::byte> bytes(3 * length + 1, std::byte{0x5A});
      KeepChannel24(in, channel, std::span(bytes).first(3 * length));
      for (std::size_t f = 0; f < length; ++f) {
        const double rounded = std::round(kept[f] / 256.0);
        ASSERT_EQ(narrowed[f], std::min(rounded, 32767.0)) << "frame " << f << ": " << kept[f];
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(bytes[3 * f + k], static_cast<std::byte>(kept[f] >> (8 * k) & 0xFF)) << "frame " << f;
      }
      EXPECT_EQ(narrowed[length], 12345);  // nothing past the frames written
      EXPECT_EQ(bytes[3 * length], std::byte{0x5A});
    }
  }
}

}  // namespace
}  // namespace beatloom
