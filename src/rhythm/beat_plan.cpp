#include "rhythm/beat_plan.h"

#include "rhythm/beat_timing.h"
#include "rhythm/truncate.h"

namespace beatloom {

BeatPlan PlanBeats(const TempoCurve& curve, std::int32_t sampleRate, std::int64_t beatFrames) {
  BeatPlan plan;
  plan.sampleRate = sampleRate;
  plan.beatFrames = beatFrames;
  plan.tempos = BeatTempos(curve);
  plan.intervals = BeatIntervals(curve, sampleRate);
  const bool constant = curve.Shape() == CurveShape::Constant;
  plan.silences = !constant && SilenceLength(sampleRate, curve.Min(), beatFrames) > 0;
  for (const std::int64_t interval : plan.intervals) {
    plan.starts.push_back(plan.frames);
    const std::int64_t gap = interval - beatFrames;
    plan.frames += beatFrames + (plan.silences && gap > 0 ? gap : 0);
  }
  plan.projectedSeconds = curve.TotalTime();
  plan.curveLength = constant ? curve.Beats() * beatFrames : Trunc64(sampleRate * plan.projectedSeconds);
  return plan;
}

}  // namespace beatloom
