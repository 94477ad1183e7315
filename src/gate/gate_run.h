#pragma once

#include <cstdint>

#include "context/context.h"
#include "gate/gate_state.h"

namespace beatloom {

// A threshold the level can never exceed ends the run as Cancel does.
inline constexpr std::int32_t kCancellingThreshold = 32760;

// "&Gate": opens and closes the dependent file by the level of the independent file and writes
// the result as a mono file or a stereo file.
Outcome OnGate(CommandContext& context, GateState& state);

}  // namespace beatloom
