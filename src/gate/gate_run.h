#pragma once

#include "commands/context.h"
#include "gate/gate_state.h"

namespace beatloom {

// "&Gate".
Outcome OnGate(CommandContext& context, GateState& state);

}  // namespace beatloom
