#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

namespace beatloom {

// What "Conversion" makes of a frame: a mono value in both channels or one of them, or one
// value of a stereo frame, the left, the right, or their mean.
enum class ChannelMap { Both, LeftOnly, RightOnly, Left, Right, Mix };

// The mean of each 16-bit stereo frame of `in` into `out`, one value a frame, rounded half away
// from zero: the mean of two 16-bit values never needs clipping.
void MixFrames16(std::span<const std::int16_t> in, std::span<std::int16_t> out);
// One channel (0 left, 1 right) of little-endian 24-bit stereo frames, one sample of `out` a
// frame: narrowed to 16 bits as the canonical values of a 24-bit file are (the frames at an even
// address, as a vector's buffer is), or as it is.
void NarrowChannel24(std::span<const std::byte> in, int channel, std::span<std::int16_t> out);
void KeepChannel24(std::span<const std::byte> in, int channel, std::span<std::byte> out);

// Fills `out` from `in`: twice as many values for a mono input, half as many for a stereo one.
// Whole numbers mix as their mean rounded half away from zero in steps of `step` (the output
// sample's own unit, where whole numbers stand scaled to 32 bits), clipped to the largest whole
// step; doubles as their mean; a sample's bytes do not mix.
template <typename T>
void MapChannels(std::span<const T> in, ChannelMap map, std::span<T> out, std::int64_t step = 1) {
  switch (map) {
    case ChannelMap::Both:
    case ChannelMap::LeftOnly:
    case ChannelMap::RightOnly:
      for (std::size_t i = 0; i < in.size(); ++i) {
        out[2 * i] = map == ChannelMap::RightOnly ? T{} : in[i];
        out[2 * i + 1] = map == ChannelMap::LeftOnly ? T{} : in[i];
      }
      return;
    case ChannelMap::Left:
    case ChannelMap::Right:
      // A 24-bit sample's bytes.
      if constexpr (sizeof(T) == 3 && !std::is_arithmetic_v<T>) {
        return KeepChannel24(std::as_bytes(in), map == ChannelMap::Right ? 1 : 0, std::as_writable_bytes(out));
      }
      for (std::size_t k = 0; k < out.size(); ++k) out[k] = in[2 * k + (map == ChannelMap::Right ? 1 : 0)];
      return;
    case ChannelMap::Mix:
      if constexpr (std::is_same_v<T, std::int16_t>) {
        if (step == 1) return MixFrames16(in, out);
      }
      for (std::size_t k = 0; k < out.size(); ++k) {
        if constexpr (std::is_integral_v<T>) {
          const std::int64_t sum = std::int64_t{in[2 * k]} + in[2 * k + 1];
          const std::int64_t steps = sum >= 0 ? (sum + step) / (2 * step) : -((step - sum) / (2 * step));
          const std::int64_t highest = std::numeric_limits<T>::max() / step * step;
          out[k] = static_cast<T>(std::clamp(steps * step, std::int64_t{std::numeric_limits<T>::min()}, highest));
        } else if constexpr (std::is_floating_point_v<T>) {
          out[k] = (in[2 * k] + in[2 * k + 1]) / 2;
        }
      }
      return;
  }
}

}  // namespace beatloom
