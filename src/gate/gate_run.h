#pragma once

#include "commands/context.h"
#include "gate/gate_state.h"

namespace beatloom {

// "&Gate": opens and closes the dependent file by the level of the independent file and writes
// the result as a mono file or a stereo file.
Outcome OnGate(CommandContext& context, GateState& state);

}  // namespace beatloom
