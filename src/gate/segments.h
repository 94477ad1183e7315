#pragma once

#include <cstdint>

#include "gate/transition_table.h"

namespace beatloom {

// Segment j (1 .. D) of a closed table covers the frames from one after the frame that ended
// the previous wait (frame 1 for segment 1) to one after the frame that ended its own wait
// (the last frame for segment D). A transition on the very last frame would reach one frame
// past the end; the segments are clipped to the counted frames instead, which leaves the last
// one empty, so that every frame belongs to exactly one segment.
inline std::int64_t SegmentLength(const TransitionTable& table, std::int64_t j) {
  const std::int64_t totalFrames = table[table.SegmentCount()] + 1;
  const std::int64_t first = j == 1 ? 1 : table[j - 1] + 2;
  const std::int64_t last = j == table.SegmentCount() ? totalFrames : table[j] + 1;
  const std::int64_t clippedLast = last < totalFrames ? last : totalFrames;
  return clippedLast >= first ? clippedLast - first + 1 : 0;
}

// Odd segments are where the gate was closed, even ones where it was open. Without Reverse Gate
// the open ones carry sound, with it the closed ones.
inline bool SegmentActive(std::int64_t j, bool reverseGate) { return j % 2 == (reverseGate ? 1 : 0); }

}  // namespace beatloom
