#pragma once

#include <cstdint>
#include <span>

#include "commands/context.h"

namespace beatloom {

enum class StereoLayout { Both, LeftOnly, RightOnly };

// The choice of "Mono or Stereo?": 0 both, 1 left only, anything else (2, or -1 for no button)
// right only.
StereoLayout LayoutForChoice(int channelChoice);

// One frame (left, right) for each mono value; `stereo` holds twice as many values as `mono`.
void SpreadToStereo(std::span<const std::int16_t> mono, StereoLayout layout, std::span<std::int16_t> stereo);
// The left value of each whole frame; `mono` holds half as many values as `stereo`.
void KeepLeft(std::span<const std::int16_t> stereo, std::span<std::int16_t> mono);

// "Conversion": a mono file to stereo in the chosen layout, or a stereo file to mono.
Outcome OnConversion(CommandContext& context);

}  // namespace beatloom
