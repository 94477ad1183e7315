#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace beatloom {

// The detection level of the independent signal: the largest magnitude of the last complete
// window of 1000 frames, held through the next window and bounded to 5..32750. Before the
// first window completes it is the first sample's own signed value, bounded the same way.
// It is also the integrator of the stereo layouts.
class LevelDetector {
 public:
  static constexpr int kWindowFrames = 1000;
  static constexpr std::int32_t kMinLevel = 5;
  static constexpr std::int32_t kMaxLevel = 32750;

  std::int32_t Level() const { return level_; }

  // One frame's update.
  void Step(std::int16_t sample);
  // Frames that can be taken before the one that completes the current window: over them the
  // level stays what it is now (bounded).
  std::size_t FramesBeforeWindowEnds() const {
    return static_cast<std::size_t>(kWindowFrames - 1 - windowCount_);
  }
  // The update of several frames, none of which completes the window.
  void Accumulate(std::span<const std::int16_t> samples);
  // The update of every frame in order, each frame's level written to `levels`.
  void Fill(std::span<const std::int16_t> samples, std::span<std::int16_t> levels);

 private:
  void StartAt(std::int16_t first);
  static std::int32_t Bounded(std::int32_t level);

  bool started_ = false;
  std::int32_t level_ = 0;
  std::int32_t peak_ = 0;
  std::int16_t windowCount_ = 0;
};

}  // namespace beatloom
