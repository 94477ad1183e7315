#pragma once

namespace beatloom {

// The rhythm's process-wide forms (second name, pan period, time parameters).
struct RhythmState {};

}  // namespace beatloom
