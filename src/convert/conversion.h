#pragma once

#include "context/context.h"
#include "convert/channel_map.h"

namespace beatloom {

// The radio index of "Mono or Stereo?": 0 both, 1 left only, anything else (2, or -1 for no
// button) right only.
ChannelMap MonoPlacementFromIndex(int index);

// The radio index of "Stereo to Mono?": 1 right only, 2 the mix, anything else the left.
ChannelMap StereoReductionFromIndex(int index);

// "Conversion": a mono file to stereo in the chosen layout, or a stereo file to mono keeping the
// chosen channel or their mix.
Outcome OnConversion(CommandContext& context);

}  // namespace beatloom
