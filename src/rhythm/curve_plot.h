#pragma once

#include <cstdint>

#include "host/plot.h"
#include "rhythm/amplitude_curve.h"
#include "rhythm/beat_plan.h"
#include "rhythm/pan.h"
#include "rhythm/tempo_curve.h"

namespace beatloom {

// The pictures beside the rhythm's choices, drawn from the curves and the plan the run writes
// with, so that a picture and its file cannot disagree. Each marks where the beats start.

// The tempo of each beat, held until the next one starts.
Plot TempoPlot(const TempoCurve& curve, const BeatPlan& plan);
// The factor every value is scaled by, over the whole output.
Plot AmplitudePlot(const AmplitudeCurve& amplitude, const BeatPlan& plan);
// The gains of the left and the right channel over the output, for a counter of `period` frames.
Plot PanPlot(PanMode mode, std::int64_t period, const BeatPlan& plan);

}  // namespace beatloom
