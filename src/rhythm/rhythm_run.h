#pragma once

#include "commands/context.h"
#include "rhythm/rhythm_state.h"

namespace beatloom {

// "Generate Rhythm".
Outcome OnGenerateRhythm(CommandContext& context, RhythmState& state);

}  // namespace beatloom
