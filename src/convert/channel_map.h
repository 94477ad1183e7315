#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

namespace beatloom {

// What "Conversion" makes of a frame: a mono value in both channels or one of them, or one
// value of a stereo frame, the left, the right, or their mean.
enum class ChannelMap { Both, LeftOnly, RightOnly, Left, Right, Mix };

// Fills `out` from `in`: twice as many values for a mono input, half as many for a stereo one.
// Whole numbers mix as their mean rounded half away from zero; doubles as their mean; a sample's
// bytes do not mix.
template <typename T>
void MapChannels(std::span<const T> in, ChannelMap map, std::span<T> out) {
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
      for (std::size_t k = 0; k < out.size(); ++k) out[k] = in[2 * k + (map == ChannelMap::Right ? 1 : 0)];
      return;
    case ChannelMap::Mix:
      for (std::size_t k = 0; k < out.size(); ++k) {
        if constexpr (std::is_integral_v<T>) {
          const std::int64_t sum = std::int64_t{in[2 * k]} + in[2 * k + 1];
          out[k] = static_cast<T>((sum + (sum >= 0 ? 1 : -1)) / 2);
        } else if constexpr (std::is_floating_point_v<T>) {
          out[k] = (in[2 * k] + in[2 * k + 1]) / 2;
        }
      }
      return;
  }
}

}  // namespace beatloom
