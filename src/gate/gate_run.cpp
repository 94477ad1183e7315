#include "gate/gate_run.h"

namespace beatloom {

Outcome OnGate(CommandContext&, GateState&) { return Outcome::NotWritten; }

}  // namespace beatloom
