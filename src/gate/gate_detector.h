#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gate/level_detector.h"
#include "gate/transition_table.h"

namespace beatloom {

// The detection pass: follows the level of the independent signal, opens the gate when the
// level rises above the threshold and closes it when it falls back, and completes each state
// change at the next zero crossing of the dependent signal, where it records a transition.
class GateDetector {
 public:
  // Square takes the gated samples and needs no transitions: `recordTransitions` false.
  GateDetector(std::int32_t threshold, bool recordTransitions)
      : threshold_(threshold), recordTransitions_(recordTransitions) {}

  // The next frames in file order. `gated`, when not empty, receives the hard-gated dependent
  // samples, one per frame.
  void Feed(std::span<const std::int16_t> independent, std::span<const std::int16_t> dependent,
            std::span<std::int16_t> gated);

  std::int64_t FrameCount() const { return frameCount_; }
  std::int32_t Level() const { return levels_.Level(); }
  TransitionTable& Transitions() { return transitions_; }
  const TransitionTable& Transitions() const { return transitions_; }

 private:
  // The sign of dependent sample that completes a pending state change.
  enum class WaitSign { None, Positive, Negative };

  // Gate decisions for frames that all see the current level.
  void Decide(const std::int16_t* dependent, std::size_t count, std::int16_t* gated);
  void PassThrough(const std::int16_t* dependent, std::size_t count, std::int16_t* gated) const;

  LevelDetector levels_;
  std::int32_t threshold_;
  bool recordTransitions_;
  bool gateOpen_ = false;
  WaitSign waitSign_ = WaitSign::None;
  std::int64_t frameCount_ = 0;
  TransitionTable transitions_;
};

}  // namespace beatloom
