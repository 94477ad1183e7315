#pragma once

#include <cstdint>
#include <span>

#include "commands/context.h"

namespace beatloom {

// Where the channels of a mono file go in its stereo conversion.
enum class MonoPlacement { Both, LeftOnly, RightOnly };

// The radio index of "Mono or Stereo?": 0 both, 1 left only, anything else (2, or -1 for no
// button) right only.
MonoPlacement MonoPlacementFromIndex(int index);

// One frame (left, right) for each mono value; `stereo` holds twice as many values as `mono`.
void SpreadToStereo(std::span<const std::int16_t> mono, MonoPlacement placement, std::span<std::int16_t> stereo);
// The left value of each whole frame; `mono` holds half as many values as `stereo`.
void KeepLeft(std::span<const std::int16_t> stereo, std::span<std::int16_t> mono);

// "Conversion": a mono file to stereo in the chosen layout, or a stereo file to mono.
Outcome OnConversion(CommandContext& context);

}  // namespace beatloom
