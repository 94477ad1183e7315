#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "wav/wav_header.h"
#include "gate/envelope.h"
#include "gate/frames.h"
#include "gate/gate_detector.h"
#include "gate/level_detector.h"
#include "gate/segments.h"

namespace beatloom {
namespace {

using Samples = std::vector<std::int16_t>;

const double kPi = std::acos(-1.0);

Samples Processed(EnvelopeShape shape, std::int64_t n, const Samples& x) {
  Samples out(x.size());
  ApplyEnvelope(shape, EnvelopeCoefficient(shape, n, kPi), n, 1, x, out);
  return out;
}

TEST(Envelope, ShapesASegmentOfFourFrames) {
  const Samples x(4, 1000);
  struct Case {
    EnvelopeShape shape;
    Samples expected;
  };
  const Case cases[] = {
      {EnvelopeShape::Triangular, {500, 1000, 500, 0}},
      {EnvelopeShape::Sawtooth, {750, 500, 250, 0}},
      {EnvelopeShape::ReverseSawtooth, {250, 500, 750, 1000}},
      // The float coefficient makes sin(2k) fall just short of 1.
      {EnvelopeShape::Sine, {707, 999, 707, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Processed(c.shape, 4, x), c.expected) << static_cast<int>(c.shape);
}

TEST(Envelope, HoldsTheCoefficientAsAFloat) {
  EXPECT_EQ(EnvelopeCoefficient(EnvelopeShape::Sine, 4, kPi), static_cast<float>(kPi / 4));
  EXPECT_EQ(EnvelopeCoefficient(EnvelopeShape::Triangular, 3, kPi), static_cast<float>(2.0 / 3));
  // x * w * k in double with k widened from its float: 3 * (1/3 as float) is just above 1.
  Samples out(3);
  ApplyEnvelope(EnvelopeShape::ReverseSawtooth, EnvelopeCoefficient(EnvelopeShape::ReverseSawtooth, 3, kPi), 3, 1,
                Samples{-32768, -32768, -32768}, out);
  EXPECT_EQ(out, (Samples{-10922, -21845, -32768}));
}

TEST(Envelope, ContinuesAcrossBlocksOfOneSegment) {
  // A segment cut into pieces gives the same samples as in one piece.
  Samples x(7);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::int16_t>(3000 - 1000 * static_cast<int>(i));
  for (auto shape : {EnvelopeShape::Triangular, EnvelopeShape::Sawtooth, EnvelopeShape::ReverseSawtooth,
                     EnvelopeShape::Sine}) {
    const float k = EnvelopeCoefficient(shape, 7, kPi);
    Samples whole(7), pieces(7);
    ApplyEnvelope(shape, k, 7, 1, x, whole);
    ApplyEnvelope(shape, k, 7, 1, std::span(x).first(3), std::span(pieces).first(3));
    ApplyEnvelope(shape, k, 7, 4, std::span(x).subspan(3), std::span(pieces).subspan(3));
    EXPECT_EQ(whole, pieces) << static_cast<int>(shape);
  }
}

// One sample at a time, as plainly as the shapes read.
std::int16_t Reference(EnvelopeShape shape, double k, std::int64_t n, std::int64_t w, std::int16_t sample) {
  const double x = sample;
  const auto dw = static_cast<double>(w), dn = static_cast<double>(n);
  switch (shape) {
    case EnvelopeShape::Triangular: return ToSample16(w <= n / 2 ? x * dw * k : x * (dn - dw) * k);
    case EnvelopeShape::Sawtooth: return ToSample16(x * (dn - dw) * k);
    case EnvelopeShape::ReverseSawtooth: return ToSample16(x * dw * k);
    case EnvelopeShape::Sine: return ToSample16(std::sin(dw * k) * x);
    case EnvelopeShape::Square: break;
  }
  return sample;
}

struct Stretch {
  std::int64_t n;       // frames of the segment
  std::int64_t firstW;  // position of the first frame given
  std::int64_t count;   // frames given
};

// Lengths about every vector width and chunk boundary, the turn of Triangular inside, at and
// beside a call's edge, and positions far beyond 32 bits.
const Stretch kStretches[] = {
    {1, 1, 0},         {1, 1, 1},         {2, 1, 2},           {3, 1, 3},           {5, 2, 4},
    {7, 1, 7},         {8, 1, 8},         {9, 1, 9},           {17, 3, 15},         {31, 1, 31},
    {100, 50, 1},      {100, 51, 1},      {100, 49, 3},        {101, 1, 101},       {511, 1, 511},
    {512, 1, 512},     {513, 1, 513},     {1025, 7, 1019},     {20000, 1, 20000},   {20001, 20001, 1},
    {44101, 19999, 20000}, {300007, 1, 300007}, {6000000000, 2999999990, 21}, {6000000001, 5999999000, 1001},
};

TEST(Envelope, EveryShapeGivesTheBytesOfOneSampleAtATime) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(-32768, 32767), pick(0, 3);
  for (const auto shape : {EnvelopeShape::Triangular, EnvelopeShape::Sawtooth, EnvelopeShape::ReverseSawtooth,
                           EnvelopeShape::Sine}) {
    for (const Stretch& stretch : kStretches) {
      const float k = EnvelopeCoefficient(shape, stretch.n, kPi);
      const auto count = static_cast<std::size_t>(stretch.count);
      // Full-range samples, the extremes among them.
      std::vector<std::int16_t> x(count), out(count, 12345);
      for (auto& sample : x) {
        const int kind = pick(random);
        sample = static_cast<std::int16_t>(kind == 0 ? -32768 : kind == 1 ? 32767 : any(random));
      }
      ApplyEnvelope(shape, k, stretch.n, stretch.firstW, x, out);
      for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t w = stretch.firstW + static_cast<std::int64_t>(i);
        ASSERT_EQ(out[i], Reference(shape, k, stretch.n, w, x[i]))
            << "shape " << static_cast<int>(shape) << ", n " << stretch.n << ", w " << w << ", x " << x[i];
      }
    }
  }
}

TEST(Envelope, SineMatchesTheLibrarySineToTheLastSample) {
  // The series stays close to the sine over the whole half period...
  for (int i = 0; i <= 100000; ++i) {
    const double t = kPi * (1.0 + 1e-6) * i / 100000;
    ASSERT_NEAR(SineNearHalfPi(t), std::sin(t), 1e-12) << t;
  }
  // ...and every sample truncates exactly as sin(w * k) * x does, extremes of x included (the
  // table above has the products next to an integer, such as 999.99999...).
  std::uint32_t seed = 12345;
  for (std::int64_t n : {1, 2, 3, 4, 7, 1000, 44100, 999983, 1000000}) {
    const float k = EnvelopeCoefficient(EnvelopeShape::Sine, n, kPi);
    Samples x(static_cast<std::size_t>(n));
    for (auto& v : x) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<std::int16_t>(seed >> 16);
    }
    x[0] = -32768;
    x[x.size() / 2] = 32767;
    x[x.size() - 1] = 0;  // a product that is an integer itself
    // At w = 998260 of a million, the series alone gives -101.0000000055 where std::sin gives
    // -100.9999999964: this sample must come from std::sin.
    if (n == 1000000) x[998259] = -18477;
    Samples out(x.size());
    ApplyEnvelope(EnvelopeShape::Sine, k, n, 1, x, out);
    for (std::int64_t w = 1; w <= n; ++w) {
      const auto i = static_cast<std::size_t>(w - 1);
      ASSERT_EQ(out[i], ToSample16(std::sin(static_cast<double>(w) * static_cast<double>(k)) * x[i]))
          << "n " << n << " w " << w;
    }
  }
}

std::vector<std::int32_t> Levels(const Samples& independent) {
  LevelDetector detector;
  std::vector<std::int32_t> levels;
  for (auto a : independent) {
    detector.Step(a);
    levels.push_back(detector.Level());
  }
  return levels;
}

TEST(LevelDetector, StartsFromTheFirstSampleAndFollowsCompleteWindows) {
  Samples independent(2500, 0);
  independent[0] = -200;
  independent[400] = 900;
  independent[1500] = -32768;  // magnitude 32768, bounded to 32750
  const auto levels = Levels(independent);
  EXPECT_EQ(levels[0], 5);      // -200 bounded
  EXPECT_EQ(levels[998], 5);    // frame 999: the first window is not complete
  EXPECT_EQ(levels[999], 900);  // frame 1000: the peak of frames 1 to 1000
  EXPECT_EQ(levels[1998], 900);
  EXPECT_EQ(levels[1999], 32750);
  EXPECT_EQ(levels[2499], 32750);

  EXPECT_EQ(Levels({30000})[0], 30000);
  EXPECT_EQ(Levels({3})[0], 5);
  EXPECT_EQ(Levels({32767})[0], 32750);
}

TEST(LevelDetector, FillGivesEachFrameItsLevel) {
  Samples independent(5300);
  for (std::size_t i = 0; i < independent.size(); ++i)
    independent[i] = static_cast<std::int16_t>((i * 7919) % 40000 - 20000);
  const auto expected = Levels(independent);
  LevelDetector detector;
  Samples levels(independent.size());
  // Blocks that do not line up with the windows.
  for (std::size_t at = 0; at < independent.size(); at += 1234) {
    const std::size_t count = std::min<std::size_t>(1234, independent.size() - at);
    detector.Fill(std::span(independent).subspan(at, count), std::span(levels).subspan(at, count));
  }
  for (std::size_t i = 0; i < levels.size(); ++i) ASSERT_EQ(levels[i], expected[i]) << "frame " << i + 1;
}

struct Detection {
  Samples gated;
  std::vector<std::int64_t> transitions;
};

Detection Detect(std::int32_t threshold, const Samples& independent, const Samples& dependent) {
  GateDetector detector(threshold, true);
  Detection result{Samples(dependent.size()), {}};
  detector.Feed(independent, dependent, result.gated);
  for (std::int64_t i = 1; i <= detector.Transitions().Recorded(); ++i)
    result.transitions.push_back(detector.Transitions()[i]);
  return result;
}

TEST(GateDetector, CompletesAStateChangeAtTheNextSampleOfTheOtherSign) {
  // A loud first sample opens the gate at frame 1: its sample 5 gives 0, then 7 waits, -3 ends it.
  const auto opened = Detect(100, {20000, 0, 0, 0}, {5, 7, -3, 4});
  EXPECT_EQ(opened.gated, (Samples{0, 7, -3, 4}));
  EXPECT_EQ(opened.transitions, (std::vector<std::int64_t>{3}));

  // A sample of 0 never ends the wait.
  const auto zeros = Detect(100, {20000, 0, 0}, {-5, 0, 0});
  EXPECT_EQ(zeros.gated, (Samples{0, 0, 0}));
  EXPECT_TRUE(zeros.transitions.empty());

  // Below 5 the threshold lets even a silent level through.
  const auto low = Detect(4, {0, 0, 0}, {9, 8, -1});
  EXPECT_EQ(low.gated, (Samples{0, 8, -1}));
  EXPECT_EQ(low.transitions, (std::vector<std::int64_t>{3}));

  // A silent independent file never opens the gate.
  const auto silent = Detect(5, Samples(3000, 0), Samples(3000, 1234));
  EXPECT_EQ(silent.gated, Samples(3000, 0));
  EXPECT_TRUE(silent.transitions.empty());
}

TEST(GateDetector, ClosesWhenTheLevelFallsBack) {
  // The first sample, 300, opens the gate at frame 1 and holds it open through the first
  // window; the silent second window brings the level down to 5 at frame 2000.
  Samples independent(2003, 0);
  independent[0] = 300;
  Samples dependent(2003, 10);
  dependent[1] = -10;    // ends the opening's wait at frame 2
  dependent[2001] = -1;  // ends the closing's wait at frame 2002
  const auto result = Detect(250, independent, dependent);
  EXPECT_EQ(result.transitions, (std::vector<std::int64_t>{2, 2002}));
  EXPECT_EQ(result.gated[0], 0);      // the opening frame gives 0
  EXPECT_EQ(result.gated[1], -10);    // the wait after an opening lets the samples through
  EXPECT_EQ(result.gated[1999], 10);  // the closing frame still gives its sample
  EXPECT_EQ(result.gated[2000], 0);   // the wait after a closing does not
  EXPECT_EQ(result.gated[2001], 0);

  // The level must rise above the threshold, not just reach it.
  EXPECT_TRUE(Detect(300, independent, dependent).transitions.empty());
}

TEST(GateDetector, GivesTheSameResultForAnyBlockSize) {
  Samples independent(12345), dependent(12345);
  for (std::size_t i = 0; i < independent.size(); ++i) {
    independent[i] = static_cast<std::int16_t>(((i / 1700) % 2 ? 4000 : 50) * ((i % 3) ? 1 : -1));
    dependent[i] = static_cast<std::int16_t>((i * 31) % 200 - 100);
  }
  const auto whole = Detect(1000, independent, dependent);
  ASSERT_GT(whole.transitions.size(), 4u);
  for (std::size_t block : {1u, 7u, 999u, 1000u, 20000u}) {
    GateDetector detector(1000, true);
    Samples gated(independent.size());
    for (std::size_t at = 0; at < independent.size(); at += block) {
      const std::size_t count = std::min(block, independent.size() - at);
      detector.Feed(std::span(independent).subspan(at, count), std::span(dependent).subspan(at, count),
                    std::span(gated).subspan(at, count));
    }
    EXPECT_EQ(gated, whole.gated) << block;
    std::vector<std::int64_t> transitions;
    for (std::int64_t i = 1; i <= detector.Transitions().Recorded(); ++i)
      transitions.push_back(detector.Transitions()[i]);
    EXPECT_EQ(transitions, whole.transitions) << block;
  }
}

std::vector<std::int64_t> Lengths(std::vector<std::int64_t> transitions, std::int64_t totalFrames) {
  TransitionTable table;
  for (auto t : transitions) table.Record(t);
  table.Close(totalFrames);
  std::vector<std::int64_t> lengths;
  for (std::int64_t j = 1; j <= table.SegmentCount(); ++j) lengths.push_back(SegmentLength(table, j));
  return lengths;
}

TEST(Segments, CoverEveryFrameOnce) {
  // Segment 1 is frames 1 to 11 for a first transition at frame 10.
  EXPECT_EQ(Lengths({10}, 30), (std::vector<std::int64_t>{11, 19}));
  EXPECT_EQ(Lengths({10, 20}, 30), (std::vector<std::int64_t>{11, 10, 9}));
  // On the next-to-last frame the last segment is empty.
  EXPECT_EQ(Lengths({10, 29}, 30), (std::vector<std::int64_t>{11, 19, 0}));
  // On the very last frame the segment before is clipped at the end and the last one is empty.
  EXPECT_EQ(Lengths({10, 30}, 30), (std::vector<std::int64_t>{11, 19, 0}));
  EXPECT_EQ(Lengths({30}, 30), (std::vector<std::int64_t>{30, 0}));
}

TEST(Segments, ActiveByTheReverseGateFlag) {
  EXPECT_FALSE(SegmentActive(1, false));
  EXPECT_TRUE(SegmentActive(2, false));
  EXPECT_TRUE(SegmentActive(1, true));
  EXPECT_FALSE(SegmentActive(2, true));
}

TEST(TransitionTable, GrowsPastThreeThousandTwoHundredEntries) {
  TransitionTable table;
  for (std::int64_t t = 1; t <= 5000; ++t) table.Record(2 * t);
  table.Close(10002);
  EXPECT_EQ(table.SegmentCount(), 5001);
  EXPECT_EQ(table[5000], 10000);
  EXPECT_EQ(table[5001], 10001);
}

TEST(Frames, PairTheSamplesByLayout) {
  const Samples processed{1, 2}, levels{50, 60}, independent{-7, -8};
  Samples out(4);
  struct Case {
    std::optional<StereoLayout> layout;
    Samples expected;
  };
  const Case cases[] = {
      {std::nullopt, {1, 2}},
      {StereoLayout::ProcessedIndependent, {1, -7, 2, -8}},
      {StereoLayout::IntegratorIndependent, {50, -7, 60, -8}},
      {StereoLayout::ProcessedIntegrator, {1, 50, 2, 60}},
  };
  for (const auto& c : cases) {
    auto written = AssembleFrames(c.layout, processed, levels, independent, out);
    EXPECT_EQ(Samples(written.begin(), written.end()), c.expected);
  }
}

}  // namespace
}  // namespace beatloom
