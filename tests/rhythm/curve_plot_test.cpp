// The pictures beside the rhythm's choices hold what the run then writes.

#include "rhythm/curve_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/rhythm_fixture.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::Values;
using test::Wav;

constexpr std::int32_t kRate = 8000;
constexpr std::size_t kBeatFrames = 1000;  // 0.125 s: 480 BPM is the fastest without overlap

std::int64_t Frame(double seconds) { return std::llround(seconds * kRate); }

struct CurvePlot : test::RhythmRun {
  // One mono output from a mono beat, with the tempo shape and range given.
  void ChooseTempo(int shape, const std::string& min, const std::string& max) {
    host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[0])});
    host.Script<CTimeParametersDlg>({A::Check(CTimeParametersDlg::kShapeButtons[static_cast<std::size_t>(shape)]),
                                     A::Type(CTimeParametersDlg::kMinTempoEdit, min),
                                     A::Type(CTimeParametersDlg::kMaxTempoEdit, max)});
  }
};

// A beat of one loud value and silence after it: the output is loud exactly where a beat starts.
TEST_F(CurvePlot, TheMarkedBeatsAreWhereTheWrittenFileHasThem) {
  std::vector<std::int16_t> click(kBeatFrames, 0);
  click[0] = 20000;
  struct Case {
    int shape;
    const char* min;
    const char* max;
  };
  // Silences after every beat, after the slow ones only, and none; each shape.
  for (const Case c : {Case{0, "120", "600"}, Case{1, "120", "600"}, Case{2, "120", "600"}, Case{3, "120", "600"},
                       Case{4, "120", "600"}, Case{5, "60", "240"}, Case{6, "120", "600"}, Case{7, "120", "600"},
                       Case{5, "500", "700"}, Case{3, "30.5", "31"}}) {
    SCOPED_TRACE(std::to_string(c.shape) + " " + c.min + "-" + c.max);
    ChooseTempo(c.shape, c.min, c.max);
    ASSERT_EQ(Run(Wav(1, kRate, click)), Outcome::Written);
    const auto plot = process.rhythm.timeParameters.CurrentPlot();
    ASSERT_TRUE(plot.has_value());

    const std::vector<std::int16_t> out = Values(files.Get("out.wav"));
    std::vector<std::int64_t> loud;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i] != 0) loud.push_back(static_cast<std::int64_t>(i));
    std::vector<std::int64_t> marked;
    for (const double mark : plot->marks) marked.push_back(Frame(mark));
    EXPECT_EQ(marked, loud);
    EXPECT_EQ(Frame(plot->xEnd), static_cast<std::int64_t>(out.size()));
    EXPECT_EQ(plot->caption, "Projected time " + host.LastClosed<CProjectedTimeDlg>()->texts.at(CProjectedTimeDlg::kTimeEdit));
    // Each beat's tempo lies within the range asked for.
    ASSERT_EQ(plot->lines.size(), 1u);
    for (const auto& point : plot->lines[0].points) {
      EXPECT_GE(point.y, std::stod(c.min) * (1 - 1e-12));
      EXPECT_LE(point.y, std::stod(c.max) * (1 + 1e-12));
    }
  }
}

// The value at every plotted point of a beat, away from its fades, against the written one.
void ExpectPlotted(const std::vector<std::int16_t>& out, const Plot& plot, const Plot::Line& line, double value) {
  ASSERT_FALSE(line.points.empty());
  int compared = 0;
  for (const auto& point : line.points) {
    const std::int64_t frame = Frame(point.x);
    std::int64_t start = -1;
    for (const double mark : plot.marks)
      if (Frame(mark) <= frame) start = Frame(mark);
    // The scan movements fade in the first 100 frames; every interval here is 800 frames or more.
    if (start < 0 || frame - start < 100 || frame - start >= 600) continue;
    ASSERT_LT(static_cast<std::size_t>(frame), out.size());
    EXPECT_NEAR(out[static_cast<std::size_t>(frame)], value * point.y, 1.0) << line.name << " at " << frame;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

TEST_F(CurvePlot, TheAmplitudeDrawnIsTheOneWritten) {
  host.KeepPlots();
  const std::vector<std::int16_t> even(kBeatFrames, 10000);
  for (int shape = 0; shape < 8; ++shape) {
    SCOPED_TRACE(shape);
    ChooseTempo(5, "120", "600");
    host.Script<CFinalConsiderationsDlg>(
        {A::Check(CFinalConsiderationsDlg::kShapeButtons[static_cast<std::size_t>(shape)]),
         A::Type(CFinalConsiderationsDlg::kMinEdit, "0.25"), A::Type(CFinalConsiderationsDlg::kMaxEdit, "1.5")});
    ASSERT_EQ(Run(Wav(1, kRate, even)), Outcome::Written);
    const auto& plot = host.LastClosed<CFinalConsiderationsDlg>()->plot;
    ASSERT_TRUE(plot.has_value());
    ASSERT_EQ(plot->lines.size(), 1u);
    ExpectPlotted(Values(files.Get("out.wav")), *plot, plot->lines[0], 10000);
  }
}

// Two mono files from a mono beat: the first is the left channel, the second the right.
TEST_F(CurvePlot, ThePanDrawnIsTheOneWritten) {
  host.KeepPlots();
  const std::vector<std::int16_t> even(kBeatFrames, 10000);
  for (int mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
    host.Script<CTimeParametersDlg>({A::Check(CTimeParametersDlg::kShapeButtons[1]),
                                     A::Type(CTimeParametersDlg::kMinTempoEdit, "120"),
                                     A::Type(CTimeParametersDlg::kMaxTempoEdit, "600")});
    host.Script<CMonoToStereoDlg>({A::Check(CMonoToStereoDlg::kModeButtons[static_cast<std::size_t>(mode)])});
    ASSERT_EQ(Run(Wav(1, kRate, even)), Outcome::Written);
    const auto& plot = host.LastClosed<CMonoToStereoDlg>()->plot;
    ASSERT_TRUE(plot.has_value());
    ASSERT_EQ(plot->lines.size(), 2u);
    ExpectPlotted(Values(files.Get("out.wav")), *plot, plot->lines[0], 10000);
    ExpectPlotted(Values(files.Get("out2.wav")), *plot, plot->lines[1], 10000);
  }
}

// What OK would refuse is drawn as its reason, with no lines; a form given no beat draws nothing.
TEST(CurvePlotForm, RefusedTemposDrawTheReasonAlone) {
  ScriptedHost host;
  CTimeParametersDlg time;
  time.m_tempoShape = 1;
  time.m_minTempo = 120;
  time.m_maxTempo = 600;
  time.Open(host);
  EXPECT_FALSE(time.CurrentPlot().has_value());

  time.PlotFor(kRate, kBeatFrames, std::acos(-1.0));
  ASSERT_TRUE(time.CurrentPlot().has_value());
  EXPECT_EQ(time.CurrentPlot()->marks.size(), 5u);
  struct Case {
    std::string min, max, caption;
  };
  for (const Case& c : {Case{"fast", "600", "Please enter a number."}, Case{"0", "600", std::string(kTempoRefusal)},
                        Case{"700", "600", std::string(kTempoRefusal)}}) {
    time.UserTyped(CTimeParametersDlg::kMinTempoEdit, c.min);
    time.UserTyped(CTimeParametersDlg::kMaxTempoEdit, c.max);
    const auto plot = time.CurrentPlot();
    ASSERT_TRUE(plot.has_value());
    EXPECT_EQ(plot->caption, c.caption);
    EXPECT_TRUE(plot->lines.empty());
    EXPECT_TRUE(plot->marks.empty());
  }
}

}  // namespace
}  // namespace beatloom
