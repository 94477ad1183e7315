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
    int shape;
    std::vector<double> beats;
    double totalTime;
  };
  const Case cases[] = {
      {kConstantTempo, {60, 60, 60, 60, 60}, 2.5},
      {kTempoIncreaseLinear, {60, 72, 84, 96, 108}, 3.2282},
      {kTempoDecreaseLinear, {120, 108, 96, 84, 72}, 3.2282},
      {kTempoIncreaseExp, {60, 68.92, 79.17, 90.94, 104.47}, 3.8625},
      {kTempoDecreaseExp, {120, 104.47, 90.94, 79.17, 68.92}, 3.3625},
      {kTempoSine, {60, 95.27, 117.06, 117.06, 95.27}, 3.2847},
      {kTempoCosine, {120, 99.27, 65.73, 65.73, 99.27}, 3.5345},
      {kTempoTriangular, {60, 84, 108, 84, 60}, 3.9841},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TempoCurve curve{c.shape, 60, 120, kPi};
    EXPECT_NEAR(curve.TotalTime(5), c.totalTime, 0.00005);
    double tempo = curve.StartTempo();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(tempo, c.beats[k - 1], 0.005) << "beat " << k;
      tempo = curve.TempoStep(tempo, k, 5);
    }
  }
}

TEST(TempoCurve, EqualMinimumAndMaximumHoldEveryShapeAtThatTempo) {
  for (int shape = kConstantTempo; shape <= kTempoTriangular; ++shape) {
    SCOPED_TRACE(shape);
    TempoCurve curve{shape, 90, 90, kPi};
    EXPECT_NEAR(curve.TotalTime(5), 5 * 60.0 / 90, 1e-12);
    double tempo = curve.StartTempo();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR(tempo, 90, 1e-9);
      tempo = curve.TempoStep(tempo, k, 5);
    }
  }
}

TEST(AmplitudeCurve, EqualMinimumAndMaximumGiveThatFactorEverywhere) {
  for (int shape = kAmpIncreaseLinear; shape <= kAmpTriangular; ++shape) {
    SCOPED_TRACE(shape);
    AmplitudeCurve curve(shape, 0.5, 0.5, 1000, kPi);
    for (std::int64_t v : {0, 1, 499, 500, 999, 1000}) EXPECT_NEAR(curve.AmplitudeFactor(v), 0.5, 1e-15) << v;
  }
}

TEST(AmplitudeCurve, RunsBetweenTheEndsOfEachShape) {
  const double amin = 0.100000001490116, amax = 2.0;
  struct Case {
    int shape;
    std::int64_t v;
    double factor;
  };
  const Case cases[] = {
      {kAmpIncreaseLinear, 50000, 1.05},  // amin 0.1, amax 2, N 100000
      {kAmpIncreaseLinear, 0, amin},
      {kAmpIncreaseLinear, 100000, amax},
      {kAmpDecreaseLinear, 0, amax},
      {kAmpDecreaseLinear, 100000, amin},
      {kAmpIncreaseExp, 0, amin},
      {kAmpIncreaseExp, 100000, amax},
      {kAmpDecreaseExp, 0, amax},
      {kAmpDecreaseExp, 100000, amin},
      {kAmpSine, 0, amin},
      {kAmpSine, 50000, amax},
      {kAmpCosine, 0, amax},
      {kAmpCosine, 50000, amin},
      {kAmpCosine, 100000, 2 * amin - amax},
      {kAmpTriangular, 50000, amax},
      {kAmpTriangular, 100000, amin},
  };
  for (const auto& c : cases) {
    AmplitudeCurve curve(c.shape, c.shape == kAmpIncreaseLinear && c.v == 50000 ? 0.1 : amin, amax, 100000, kPi);
    EXPECT_NEAR(curve.AmplitudeFactor(c.v), c.factor, 1e-9) << "shape " << c.shape << " at " << c.v;
  }
}

TEST(AmplitudeCurve, ExponentialFromZeroStartsAtExactlyZero) {
  AmplitudeCurve curve(kAmpIncreaseExp, 0.0, 1.5, 44100, kPi);
  EXPECT_EQ(curve.AmplitudeFactor(0), 0.0);
  EXPECT_NEAR(curve.AmplitudeFactor(44100), 1.5, 1e-12);
}

TEST(AmplitudeCurve, TriangleTurnsAtHalfTheLength) {
  // Even N: the top, at N / 2, is exactly amax.
  AmplitudeCurve even(kAmpTriangular, 0.0, 1.0, 10, kPi);
  EXPECT_EQ(even.AmplitudeFactor(4), 0.8);
  EXPECT_EQ(even.AmplitudeFactor(5), 1.0);
  EXPECT_EQ(even.AmplitudeFactor(6), 0.8);
  // Odd N: the falling branch starts at (N - 1) / 2, a little above amax.
  AmplitudeCurve odd(kAmpTriangular, 0.0, 1.0, 11, kPi);
  EXPECT_DOUBLE_EQ(odd.AmplitudeFactor(4), 8.0 / 11);
  EXPECT_DOUBLE_EQ(odd.AmplitudeFactor(5), 2.0 / 11 * 6);
  EXPECT_GT(odd.AmplitudeFactor(5), 1.0);
}

std::vector<double> Js(int mode, std::int64_t period, int steps) {
  Pan pan(mode, period, 0);
  std::vector<double> js;
  for (int i = 0; i < steps; ++i) {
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
    int mode;
    std::vector<double> js;
  };
  const Case cases[] = {
      {kPingPongLeft, Tenths({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1})},
      {kPingPongRight, Tenths({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9})},
      {kPingPongCenter, Tenths({5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2})},
      {kScanLeft, Tenths({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2})},
      {kScanRight, Tenths({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 8})},
      {kScanCenter, Tenths({5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto js = Js(c.mode, 10, static_cast<int>(c.js.size()));
    for (std::size_t i = 0; i < js.size(); ++i) EXPECT_DOUBLE_EQ(js[i], c.js[i]) << "step " << i;
  }
}

TEST(Pan, CenterWithAnOddPeriodStartsBelowTheMiddle) {
  const auto js = Js(kPingPongCenter, 11, 3);
  const auto expected = Tenths({5, 6, 7}, 11);
  for (std::size_t i = 0; i < js.size(); ++i) EXPECT_DOUBLE_EQ(js[i], expected[i]);
}

TEST(Pan, SweepsFollowThePositionAcrossTheCurve) {
  Pan leftToRight(kPanLeftToRight, 0, 1000);
  EXPECT_EQ(leftToRight.Gains(0).first, 1.0);
  EXPECT_EQ(leftToRight.Gains(0).second, 0.0);
  EXPECT_EQ(leftToRight.Gains(1000).first, 0.0);
  EXPECT_EQ(leftToRight.Gains(1000).second, 1.0);
  EXPECT_LT(leftToRight.Gains(1500).first, 0.0);  // past the curve the formulas go on
  Pan rightToLeft(kPanRightToLeft, 0, 1000);
  EXPECT_EQ(rightToLeft.Gains(0).first, 0.0);
  EXPECT_EQ(rightToLeft.Gains(0).second, 1.0);
}

}  // namespace
}  // namespace beatloom
