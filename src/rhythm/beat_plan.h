#pragma once

#include <cstdint>
#include <vector>

#include "rhythm/tempo_curve.h"

namespace beatloom {

// Every run writes five beats.
inline constexpr int kBeats = 5;

// Where the beats of a run fall in its output, worked out from the tempo curve alone, before
// anything is written.
struct BeatPlan {
  std::int32_t sampleRate = 0;
  // The frames of the beat, which every beat writes whole.
  std::int64_t beatFrames = 0;
  // Each beat's tempo, and the frames from its start to the next beat's.
  std::vector<double> tempos;
  std::vector<std::int64_t> intervals;
  // Whether the tempo leaves room for silences after the beats that are shorter than their
  // interval.
  bool silences = false;
  // The frame each beat starts on, and the frames of the whole output.
  std::vector<std::int64_t> starts;
  std::int64_t frames = 0;
  // The length the amplitude curve and the pan sweeps run over.
  std::int64_t curveLength = 0;
  // The projected length in seconds.
  double projectedSeconds = 0.0;
};

BeatPlan PlanBeats(const TempoCurve& curve, std::int32_t sampleRate, std::int64_t beatFrames);

}  // namespace beatloom
