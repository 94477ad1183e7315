#include "gate/gate_detector.h"

#include <algorithm>
#include <cstring>

namespace beatloom {

void GateDetector::Feed(std::span<const std::int16_t> independent,
                        std::span<const std::int16_t> dependent, std::span<std::int16_t> gated) {
  const std::size_t frames = std::min(independent.size(), dependent.size());
  std::int16_t* out = gated.empty() ? nullptr : gated.data();
  std::size_t i = 0;
  // The level changes only on the frame that completes a window; between those frames the
  // decisions are taken run by run.
  while (i < frames) {
    std::size_t run = std::min(frames - i, levels_.FramesBeforeWindowEnds());
    if (run == 0) {
      levels_.Step(independent[i]);
      run = 1;
    } else {
      levels_.Accumulate(independent.subspan(i, run));
    }
    Decide(dependent.data() + i, run, out ? out + i : nullptr);
    i += run;
  }
}

void GateDetector::PassThrough(const std::int16_t* dependent, std::size_t count,
                               std::int16_t* gated) const {
  if (!gated) return;
  if (gateOpen_)
    std::memcpy(gated, dependent, count * sizeof *gated);
  else
    std::memset(gated, 0, count * sizeof *gated);
}

void GateDetector::Decide(const std::int16_t* dependent, std::size_t count, std::int16_t* gated) {
  const bool above = Level() > threshold_;
  std::size_t i = 0;
  while (i < count) {
    if (waitSign_ == WaitSign::None) {
      if (above == gateOpen_) {
        PassThrough(dependent + i, count - i, gated ? gated + i : nullptr);
        break;
      }
      // The frame of a state change still gives what the gate let through before it.
      PassThrough(dependent + i, 1, gated ? gated + i : nullptr);
      gateOpen_ = above;
      waitSign_ = dependent[i] >= 0 ? WaitSign::Negative : WaitSign::Positive;
      ++i;
      continue;
    }
    // Waiting for a sample of the other sign; a 0 never ends the wait.
    const std::int16_t* from = dependent + i;
    const std::int16_t* end = dependent + count;
    const std::int16_t* crossing =
        waitSign_ == WaitSign::Positive ? std::find_if(from, end, [](std::int16_t x) { return x > 0; })
                                        : std::find_if(from, end, [](std::int16_t x) { return x < 0; });
    if (crossing == end) {
      PassThrough(from, count - i, gated ? gated + i : nullptr);
      break;
    }
    const std::size_t through = static_cast<std::size_t>(crossing - from) + 1;
    PassThrough(from, through, gated ? gated + i : nullptr);
    waitSign_ = WaitSign::None;
    if (recordTransitions_)
      transitions_.Record(frameCount_ + static_cast<std::int64_t>(i + through));
    i += through;
  }
  frameCount_ += static_cast<std::int64_t>(count);
}

}  // namespace beatloom
