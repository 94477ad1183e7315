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

}  // namespace
}  // namespace beatloom
