#pragma once

namespace beatloom {

// The gate's process-wide form and its cancel flag.
struct GateState {};

}  // namespace beatloom
