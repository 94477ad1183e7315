/*
 * Turns a run of samples into one held level per frame. Fill splits its input at window ends:
 * Accumulate takes the frames before an end together, and Step takes the frame that completes the
 * window. The window position carries over between calls, so a block may end anywhere in a window.
 */
#include "gate/level_detector.h"

#include <algorithm>

#include "io/samples.h"

namespace beatloom {

void LevelDetector::StartAt(std::int16_t first) {
  started_ = true;
  level_ = first;
  peak_ = 0;
  windowCount_ = 0;
}

std::int32_t LevelDetector::Bounded(std::int32_t level) {
  return std::clamp(level, kMinLevel, kMaxLevel);
}

void LevelDetector::Step(std::int16_t sample) {
  if (!started_) StartAt(sample);
  ++windowCount_;
  // In 32 bits, so that -32768 has the magnitude 32768.
  std::int32_t magnitude = sample < 0 ? -std::int32_t{sample} : std::int32_t{sample};
  if (magnitude > peak_) peak_ = magnitude;
  if (windowCount_ == kWindowFrames) {
    level_ = peak_;
    peak_ = 0;
    windowCount_ = 0;
  }
  level_ = Bounded(level_);
}

void LevelDetector::Accumulate(std::span<const std::int16_t> samples) {
  if (samples.empty()) return;
  if (!started_) StartAt(samples[0]);
  peak_ = std::max(peak_, PeakMagnitude(samples));
  // The caller keeps the count at 999 or less; past 1000, the equality test in Step would be
  // missed.
  windowCount_ = static_cast<std::int16_t>(windowCount_ + samples.size());
  level_ = Bounded(level_);
}

void LevelDetector::Fill(std::span<const std::int16_t> samples, std::span<std::int16_t> levels) {
  std::size_t i = 0;
  while (i < samples.size()) {
    std::size_t run = std::min(samples.size() - i, FramesBeforeWindowEnds());
    // At count 999 this frame completes the window, so it already gets the new peak.
    if (run == 0) {
      Step(samples[i]);
      levels[i] = static_cast<std::int16_t>(level_);
      ++i;
      continue;
    }
    Accumulate(samples.subspan(i, run));
    std::fill_n(levels.begin() + static_cast<std::ptrdiff_t>(i), run, static_cast<std::int16_t>(level_));
    i += run;
  }
}

}  // namespace beatloom
