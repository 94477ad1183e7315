#pragma once

#include <cstdint>
#include <span>

#include "context/context.h"

namespace beatloom {

// Where the channels of a mono file go in its stereo conversion.
enum class MonoPlacement { Both, LeftOnly, RightOnly };

// The radio index of "Mono or Stereo?": 0 both, 1 left only, anything else (2, or -1 for no
// button) right only.
MonoPlacement MonoPlacementFromIndex(int index);

// What a mono file made from a stereo one keeps of each frame.
enum class StereoReduction { Left, Right, Mix };

// The radio index of "Stereo to Mono?": 1 right only, 2 the mix, anything else the left.
StereoReduction StereoReductionFromIndex(int index);

// One frame (left, right) for each mono value; `stereo` holds twice as many values as `mono`.
void SpreadToStereo(std::span<const std::int16_t> mono, MonoPlacement placement, std::span<std::int16_t> stereo);
// One value for each whole frame: its left, its right, or the mean of the two rounded half away
// from zero; `mono` holds half as many values as `stereo`.
void ReduceToMono(std::span<const std::int16_t> stereo, StereoReduction reduction, std::span<std::int16_t> mono);

// "Conversion": a mono file to stereo in the chosen layout, or a stereo file to mono keeping the
// chosen channel or their mix.
Outcome OnConversion(CommandContext& context);

}  // namespace beatloom
