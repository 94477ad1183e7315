#pragma once

#include "context/context.h"
#include "rhythm/rhythm_state.h"

namespace beatloom {

// "Generate Rhythm": one beat repeated five times along a tempo curve, scaled by an amplitude
// curve, written as one mono file, one stereo file or two mono files.
Outcome OnGenerateRhythm(CommandContext& context, RhythmState& state);

}  // namespace beatloom
