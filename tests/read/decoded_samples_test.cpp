// The decoder's two roundings to 16 bits: half away from zero, clipped; checked at their edges
// and against a plain reference over a sweep of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "read/decoded_stream.h"

namespace beatloom {
namespace {

// NaN goes first because clamp would let it through, and converting it to an integer is undefined.
// Clamping before the cast keeps large values defined too.
std::int16_t Reference(double scaled) {
  if (std::isnan(scaled)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::round(scaled), -32768.0, 32767.0));
}

TEST(DecodedSamples, WholeNumbersRoundHalfAwayFromZeroAndClip) {
  // The input counts in 65536ths: 0x8000 is 0.5 and gives 1, 0x7FFF is just under and gives 0, and
  // 0x7FFF8000 is 32767.5, which would round to 32768 and is clipped.
  const std::pair<std::int32_t, int> edges[] = {
      {0x8000, 1},       {0x7FFF, 0},       {-0x8000, -1},     {-0x7FFF, 0},
      {-0x18000, -2},    {0x18000, 2},      {-1, 0},           {0x7FFF8000, 32767},
      {std::numeric_limits<std::int32_t>::max(), 32767}, {std::numeric_limits<std::int32_t>::min(), -32768},
  };
  for (auto [x, expected] : edges) EXPECT_EQ(IntToSample16(x), expected) << x;
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const auto x = static_cast<std::int32_t>(random());
    ASSERT_EQ(IntToSample16(x), Reference(x / 65536.0)) << x;
  }
}

TEST(DecodedSamples, FloatsRoundHalfAwayFromZeroAndClip) {
  const float inf = std::numeric_limits<float>::infinity();
  // Scaled by 32768, 1.0f / 65536 is exactly 0.5 and gives 1. The last entry is the nearest float
  // below that half, where adding 0.5 in float arithmetic would wrongly reach 1.
  const std::pair<float, int> edges[] = {
      {0.5f, 16384},      {-0.25f, -8192},   {1.0f, 32767},     {-1.0f, -32768}, {1.0f / 65536, 1},
      {-1.0f / 65536, -1}, {0.49f / 32768, 0}, {inf, 32767},     {-inf, -32768},  {std::nanf(""), 0},
      {std::nextafter(0.5f / 32768, 0.0f), 0},
  };
  for (auto [x, expected] : edges) EXPECT_EQ(FloatToSample16(x), expected) << x;
  std::mt19937 random(11);
  // Reaches past full scale on both sides, so the sweep exercises clipping as well as rounding.
  std::uniform_real_distribution<float> values(-1.2f, 1.2f);
  for (int i = 0; i < 100000; ++i) {
    const float x = values(random);
    ASSERT_EQ(FloatToSample16(x), Reference(static_cast<double>(x) * 32768.0)) << x;
  }
}

}  // namespace
}  // namespace beatloom
