/*
 * Checks the tempo, amplitude and pan curves against numbers worked out beforehand, within
 * tolerances fit for their rounding or exactly where an end point must be hit. A tempo curve is
 * walked beat by beat, the caller handing the last tempo and its beat number back to get the next.
 * An amplitude curve is asked for a factor at a sample position. A pan yields a left and a right
 * gain: its ping-pong and scan modes step a counter between readings, while its sweeps depend on
 * the position passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rhythm/amplitude_curve.h"
#include "rhythm/pan.h"
#include "rhythm/tempo_curve.h"

namespace beatloom {
namespace {

const double kPi = std::acos(-1.0);

TEST(TempoCurve, FiveBeatsBetween60And120AndTheProjectedTime) {
  struct Case {
    CurveShape shape;
    std::vector<double> beats;
    // Not always the sum of 60 / tempo over the beats listed. IncreaseLinear counts the tempos
    // after each step, 72 to 120, giving 3.2282 where 60 to 108 would give 3.7282; Constant counts
    // five beats at the maximum, 5 * 60 / 120 = 2.5. The other shapes do sum the listed beats.
    double totalTime;
  };
  // Linear steps are (120 - 60) / 5 = 12, so the far end is not among the five beats. Exponential
  // steps multiply by 2^(1/5), about 1.1487, and the triangle moves by 24, twice the linear step.
  const Case cases[] = {
      {CurveShape::Constant, {60, 60, 60, 60, 60}, 2.5},
      {CurveShape::IncreaseLinear, {60, 72, 84, 96, 108}, 3.2282},
      {CurveShape::DecreaseLinear, {120, 108, 96, 84, 72}, 3.2282},
      {CurveShape::IncreaseExp, {60, 68.92, 79.17, 90.94, 104.47}, 3.8625},
      {CurveShape::DecreaseExp, {120, 104.47, 90.94, 79.17, 68.92}, 3.3625},
      {CurveShape::Sine, {60, 95.27, 117.06, 117.06, 95.27}, 3.2847},
      {CurveShape::Cosine, {120, 99.27, 65.73, 65.73, 99.27}, 3.5345},
      {CurveShape::Triangular, {60, 84, 108, 84, 60}, 3.9841},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    // The tempos come first: they need nothing asked of the curve before.
    const TempoCurve curve(c.shape, 60, 120, 5, kPi);
    double tempo = curve.StartTempo();
    // Beats count from 1, and k is the number of the beat whose tempo is passed in, not of the one
    // returned.
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(tempo, c.beats[k - 1], 0.005) << "beat " << k;
      tempo = curve.NextTempo(tempo, k);
    }
    EXPECT_NEAR(curve.TotalTime(), c.totalTime, 0.00005);
  }
}

TEST(TempoCurve, EqualMinimumAndMaximumHoldEveryShapeAtThatTempo) {
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    const TempoCurve curve(CurveShapeFromIndex(index), 90, 90, 5, kPi);
    EXPECT_NEAR(curve.TotalTime(), 5 * 60.0 / 90, 1e-12);
    double tempo = curve.StartTempo();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(tempo, 90, 1e-9);
      tempo = curve.NextTempo(tempo, k);
    }
  }
}

TEST(AmplitudeCurve, EqualMinimumAndMaximumGiveThatFactorEverywhere) {
  for (int index = 1; index < 8; ++index) {
    SCOPED_TRACE(index);
    AmplitudeCurve curve(CurveShapeFromIndex(index), 0.5, 0.5, 1000, kPi);
    for (std::int64_t v : {0, 1, 499, 500, 999, 1000}) EXPECT_NEAR(curve.AmplitudeFactor(v), 0.5, 1e-15) << v;
  }
}

TEST(AmplitudeCurve, RunsBetweenTheEndsOfEachShape) {
  // The minimum is 0.1 as a float holds it, widened to double.
  const double amin = 0.100000001490116, amax = 2.0;
  struct Case {
    CurveShape shape;
    std::int64_t v;
    double factor;
  };
  // The cosine covers only half a turn over N: it meets amin at N / 2 and goes on to 2 * amin -
  // amax at N, about -1.8 here, so a factor can be negative.
  const Case cases[] = {
      {CurveShape::IncreaseLinear, 50000, 1.05},  // amin 0.1, amax 2, N 100000
      {CurveShape::IncreaseLinear, 0, amin},
      {CurveShape::IncreaseLinear, 100000, amax},
      {CurveShape::DecreaseLinear, 0, amax},
      {CurveShape::DecreaseLinear, 100000, amin},
      {CurveShape::IncreaseExp, 0, amin},
      {CurveShape::IncreaseExp, 100000, amax},
      {CurveShape::DecreaseExp, 0, amax},
      {CurveShape::DecreaseExp, 100000, amin},
      {CurveShape::Sine, 0, amin},
      {CurveShape::Sine, 50000, amax},
      {CurveShape::Cosine, 0, amax},
      {CurveShape::Cosine, 50000, amin},
      {CurveShape::Cosine, 100000, 2 * amin - amax},
      {CurveShape::Triangular, 50000, amax},
      {CurveShape::Triangular, 100000, amin},
  };
  for (const auto& c : cases) {
    // The midpoint 1.05 is exact only for a minimum of 0.1; amin would shift it by about 7.5e-10.
    AmplitudeCurve curve(c.shape, c.shape == CurveShape::IncreaseLinear && c.v == 50000 ? 0.1 : amin, amax, 100000, kPi);
    EXPECT_NEAR(curve.AmplitudeFactor(c.v), c.factor, 1e-9) << "shape " << static_cast<int>(c.shape) << " at " << c.v;
  }
}

// A growth ratio of amax / amin has no value when the minimum is zero, so this start needs its own
// guard against infinity or NaN.
TEST(AmplitudeCurve, ExponentialFromZeroStartsAtExactlyZero) {
  AmplitudeCurve curve(CurveShape::IncreaseExp, 0.0, 1.5, 44100, kPi);
  EXPECT_EQ(curve.AmplitudeFactor(0), 0.0);
  EXPECT_NEAR(curve.AmplitudeFactor(44100), 1.5, 1e-12);
}

TEST(AmplitudeCurve, TriangleTurnsAtHalfTheLength) {
  // Even N: the top, at N / 2, is exactly amax.
  AmplitudeCurve even(CurveShape::Triangular, 0.0, 1.0, 10, kPi);
  EXPECT_EQ(even.AmplitudeFactor(4), 0.8);
  EXPECT_EQ(even.AmplitudeFactor(5), 1.0);
  EXPECT_EQ(even.AmplitudeFactor(6), 0.8);
  // Odd N: the falling branch starts at (N - 1) / 2, a little above amax.
  AmplitudeCurve odd(CurveShape::Triangular, 0.0, 1.0, 11, kPi);
  EXPECT_DOUBLE_EQ(odd.AmplitudeFactor(4), 8.0 / 11);
  // The falling branch is 2 / N * (N - v): 2 / 11 * 6 is about 1.09, so a triangle of odd length
  // can exceed its maximum.
  EXPECT_DOUBLE_EQ(odd.AmplitudeFactor(5), 2.0 / 11 * 6);
  EXPECT_GT(odd.AmplitudeFactor(5), 1.0);
}

std::vector<double> Js(PanMode mode, std::int64_t period, int steps) {
  Pan pan(mode, period, 0);
  std::vector<double> js;
  for (int i = 0; i < steps; ++i) {
    // Read before advancing, so the first entry is the starting counter.
    js.push_back(pan.Gains(i).second);
    pan.AdvancePan();
  }
  return js;
}

// Counter values for J = counter / period, s = 10.
std::vector<double> Tenths(std::initializer_list<int> counters, double period = 10) {
  std::vector<double> js;
  for (int c : counters) js.push_back(c / period);
  return js;
}

TEST(Pan, CounterMovementsWithAPeriodOfTen) {
  struct Case {
    PanMode mode;
    std::vector<double> js;
  };
  // Ping-pong touches both 0 and 10 and repeats after 20 steps. Scans repeat after 10 and skip one
  // end: ScanLeft wraps from 9 to 0, ScanRight from 1 to 10.
  const Case cases[] = {
      {PanMode::PingPongLeft, Tenths({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1})},
      {PanMode::PingPongRight, Tenths({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9})},
      {PanMode::PingPongCenter, Tenths({5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2})},
      {PanMode::ScanLeft, Tenths({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2})},
      {PanMode::ScanRight, Tenths({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 8})},
      {PanMode::ScanCenter, Tenths({5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const auto js = Js(c.mode, 10, static_cast<int>(c.js.size()));
    for (std::size_t i = 0; i < js.size(); ++i) EXPECT_DOUBLE_EQ(js[i], c.js[i]) << "step " << i;
  }
}

TEST(Pan, CenterWithAnOddPeriodStartsBelowTheMiddle) {
  // The start is the period halved and rounded down: 11 / 2 gives 5, so J begins at 5/11, about
  // 0.45.
  const auto js = Js(PanMode::PingPongCenter, 11, 3);
  const auto expected = Tenths({5, 6, 7}, 11);
  for (std::size_t i = 0; i < js.size(); ++i) EXPECT_DOUBLE_EQ(js[i], expected[i]);
}

TEST(Pan, SweepsFollowThePositionAcrossTheCurve) {
  Pan leftToRight(PanMode::LeftToRight, 0, 1000);
  EXPECT_EQ(leftToRight.Gains(0).first, 1.0);
  EXPECT_EQ(leftToRight.Gains(0).second, 0.0);
  EXPECT_EQ(leftToRight.Gains(1000).first, 0.0);
  EXPECT_EQ(leftToRight.Gains(1000).second, 1.0);
  // The gains are not clamped, so a position beyond the length turns the left gain negative.
  EXPECT_LT(leftToRight.Gains(1500).first, 0.0);  // past the curve the formulas go on
  Pan rightToLeft(PanMode::RightToLeft, 0, 1000);
  EXPECT_EQ(rightToLeft.Gains(0).first, 0.0);
  EXPECT_EQ(rightToLeft.Gains(0).second, 1.0);
}

}  // namespace
}  // namespace beatloom
