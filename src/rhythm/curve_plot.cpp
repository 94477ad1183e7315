#include "rhythm/curve_plot.h"

#include <algorithm>

#include "rhythm/rhythm_texts.h"

namespace beatloom {
namespace {

// Enough points for a curve a few hundred pixels wide.
constexpr std::int64_t kPoints = 400;

double Seconds(std::int64_t frame, const BeatPlan& plan) {
  return static_cast<double>(frame) / plan.sampleRate;
}

Plot Framed(const BeatPlan& plan, std::string unit) {
  Plot plot;
  plot.unit = std::move(unit);
  plot.xEnd = Seconds(plan.frames, plan);
  for (const std::int64_t start : plan.starts) plot.marks.push_back(Seconds(start, plan));
  plot.caption = "Projected time " + ProjectedTimeText(plan.projectedSeconds);
  return plot;
}

// The vertical span of the lines, with `low` and `high` inside it.
void FitHeight(Plot& plot, double low, double high) {
  for (const auto& line : plot.lines)
    for (const auto& point : line.points) {
      low = std::min(low, point.y);
      high = std::max(high, point.y);
    }
  if (high <= low) {
    low -= 1;
    high += 1;
  }
  plot.yLow = low;
  plot.yHigh = high;
}

std::int64_t Stride(const BeatPlan& plan) { return std::max<std::int64_t>(1, plan.frames / kPoints); }

}  // namespace

Plot TempoPlot(const TempoCurve& curve, const BeatPlan& plan) {
  Plot plot = Framed(plan, "BPM");
  Plot::Line tempo{"tempo", {}};
  for (std::size_t k = 0; k < plan.tempos.size(); ++k) {
    const std::int64_t end = k + 1 < plan.starts.size() ? plan.starts[k + 1] : plan.frames;
    tempo.points.push_back({Seconds(plan.starts[k], plan), plan.tempos[k]});
    tempo.points.push_back({Seconds(end, plan), plan.tempos[k]});
  }
  plot.lines.push_back(std::move(tempo));
  FitHeight(plot, curve.Min(), curve.Max());
  return plot;
}

Plot AmplitudePlot(const AmplitudeCurve& amplitude, const BeatPlan& plan) {
  Plot plot = Framed(plan, "gain");
  Plot::Line factor{"amplitude", {}};
  const std::int64_t stride = Stride(plan);
  for (std::int64_t v = 0; v < plan.frames; v += stride)
    factor.points.push_back({Seconds(v, plan), amplitude.AmplitudeFactor(v)});
  if (plan.frames > 0) factor.points.push_back({Seconds(plan.frames, plan), amplitude.AmplitudeFactor(plan.frames - 1)});
  plot.lines.push_back(std::move(factor));
  FitHeight(plot, 0.0, 1.0);
  return plot;
}

// The counter moves one step a frame of a beat and stands still in the silences, as the run
// moves it; the sweeps follow the position in the output.
Plot PanPlot(PanMode mode, std::int64_t period, const BeatPlan& plan) {
  Plot plot = Framed(plan, "gain");
  Plot::Line left{"left", {}};
  Plot::Line right{"right", {}};
  const auto add = [&](const Pan& pan, std::int64_t position) {
    const ChannelGains gains = pan.Gains(position);
    left.points.push_back({Seconds(position, plan), gains.first});
    right.points.push_back({Seconds(position, plan), gains.second});
  };
  Pan pan(mode, period, plan.curveLength);
  const std::int64_t stride = Stride(plan);
  std::int64_t next = 0;
  for (std::size_t k = 0; k < plan.starts.size(); ++k) {
    const std::int64_t start = plan.starts[k];
    const std::int64_t end = k + 1 < plan.starts.size() ? plan.starts[k + 1] : plan.frames;
    for (std::int64_t i = 0; i < plan.beatFrames; ++i) {
      if (start + i >= next) {
        add(pan, start + i);
        next += stride;
      }
      pan.AdvancePan();
    }
    for (; next < end; next += stride) add(pan, next);
  }
  plot.lines.push_back(std::move(left));
  plot.lines.push_back(std::move(right));
  FitHeight(plot, 0.0, 1.0);
  return plot;
}

}  // namespace beatloom
