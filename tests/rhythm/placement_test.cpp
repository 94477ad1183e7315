// What the run writes for each output kind: the channels a mono beat is placed in, the header
// fields of each kind, and the counters that a stereo beat or stereo output run on.

#include <gtest/gtest.h>

#include <cmath>

#include "support/rhythm_fixture.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::Bytes;
using test::Le32;
using test::PutLe32;
using test::Sample;
using test::Wav;

constexpr std::int16_t kP = 10000;
constexpr std::uint32_t kRate = 1000;
constexpr std::size_t kFrames = 505;  // the beat: every value of the file

Bytes Constant(int channels, std::size_t values, std::int16_t value = kP) {
  return Wav(channels, kRate, std::vector<std::int16_t>(values, value));
}

struct Placement : test::RhythmRun {};

// The pan counter of a ping-pong movement after `step` steps, from `start`, rising first.
int PingPong(std::size_t step, int period, int start) {
  const auto x = static_cast<int>((step + start) % (2 * period));
  return x <= period ? x : 2 * period - x;
}

// Every value after the 44-byte header is checked.
void ExpectPanned(const Bytes& left, std::size_t leftStride, const Bytes& right, std::size_t rightStride,
                  std::size_t rightOffset, int period, int start) {
  for (std::size_t step = 0; step < 5 * kFrames; ++step) {
    const double j = PingPong(step, period, start) / static_cast<double>(period);
    ASSERT_NEAR(Sample(left, 44 + leftStride * step), kP * (1 - j), 1.001) << "step " << step;
    ASSERT_NEAR(Sample(right, 44 + rightOffset + rightStride * step), kP * j, 1.001) << "step " << step;
  }
}

TEST_F(Placement, PingPongLeftOnStereoOutputCarriesTheCounterAcrossBeats) {
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[1])});
  host.Script<CMonoToStereoDlg>({A::Check(CMonoToStereoDlg::kModeButtons[2])});
  host.Script<CPanPeriodDlg>({A::Type(CPanPeriodDlg::kSamplesEdit, "10")});
  ASSERT_EQ(Run(Constant(1, kFrames)), Outcome::Written);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 106, 111, 112, 105, 120}));
  EXPECT_EQ(Shown(CPanPeriodDlg::kForm).texts.at(CPanPeriodDlg::kSamplesEdit), "505");
  EXPECT_EQ(Shown(CPanPeriodDlg::kForm).texts.at(CPanPeriodDlg::kSecondsEdit), "0.505");

  const Bytes out = files.Get("out.wav");
  ASSERT_EQ(out.size(), 44 + 5 * kFrames * 4);
  EXPECT_EQ(out[22], 2);
  EXPECT_EQ(Le32(out, 28), kRate * 4);
  EXPECT_EQ(out[32], 4);
  EXPECT_EQ(Le32(out, 40), 5 * kFrames * 4);
  EXPECT_EQ(Le32(out, 4), 5 * kFrames * 4 + 36);
  ExpectPanned(out, 4, out, 4, 2, 10, 0);
  EXPECT_EQ(host.Texts().back().text, "File created.");
}

TEST_F(Placement, PingPongCenterWithAnOddPeriodOnTwoMonoFiles) {
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
  host.Script<CMonoToStereoDlg>({A::Check(CMonoToStereoDlg::kModeButtons[4])});
  host.Script<CPanPeriodDlg>({A::Type(CPanPeriodDlg::kSamplesEdit, "11")});
  ASSERT_EQ(Run(Constant(1, kFrames)), Outcome::Written);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 104, 106, 111, 112, 105, 120}));
  EXPECT_EQ(Shown(CSecondMonoNameDlg::kForm).texts.at(CSecondMonoNameDlg::kNameEdit), "out2.wav");

  const Bytes out = files.Get("out.wav"), second = files.Get("out2.wav");
  for (const Bytes* file : {&out, &second}) {
    ASSERT_EQ(file->size(), 44 + 5 * kFrames * 2);
    EXPECT_EQ((*file)[22], 1);
    EXPECT_EQ(Le32(*file, 28), kRate * 2);
    EXPECT_EQ((*file)[32], 2);
    EXPECT_EQ(Le32(*file, 40), 5 * kFrames * 2);
    EXPECT_EQ(Le32(*file, 4), 5 * kFrames * 2 + 36);
  }
  // Period 11 starts at 11 / 2 = 5: J = 5 / 11.
  ExpectPanned(out, 2, second, 2, 0, 11, 5);
  EXPECT_EQ(host.Texts().back().text, "Files created.");
}

TEST_F(Placement, MonoOutputAsksForNoPlacement) {
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[0])});
  ASSERT_EQ(Run(Constant(1, kFrames)), Outcome::Written);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 106, 111, 120}));
  const Bytes out = files.Get("out.wav");
  EXPECT_EQ(out[22], 1);
  for (std::size_t i = 0; i < 5 * kFrames; ++i) ASSERT_EQ(Sample(out, 44 + 2 * i), kP);
}

// The sweep follows the output position: once per frame of the beat and once per frame of
// silence, so at the start of each beat the right gain is that beat's start frame over the
// curve's length, for stereo output as for two mono files.
TEST_F(Placement, SweepsCountStereoOutputInFrames) {
  for (int kind : {1011, 1013}) {
    SCOPED_TRACE(kind);
    MemoryFileSystem fresh;
    Process run{fresh};
    run.shared.SetConstants();
    ScriptedHost user;
    fresh.Put("beat.wav", Constant(1, kFrames));
    user.Script<CFileNamesDlg>({A::Type(CFileNamesDlg::kInputEdit, "beat.wav"),
                                A::Type(CFileNamesDlg::kOutputEdit, "out.wav")});
    user.Script<CStereoOrMonoDlg>({A::Check(kind)});
    user.Script<CTimeParametersDlg>({A::Check(CTimeParametersDlg::kShapeButtons[2]),
                                     A::Type(CTimeParametersDlg::kMinTempoEdit, "40"),
                                     A::Type(CTimeParametersDlg::kMaxTempoEdit, "100")});
    auto context = run.Context(user);
    ASSERT_EQ(OnGenerateRhythm(context, run.rhythm), Outcome::Written);
    const Bytes out = fresh.Get("out.wav");
    const Bytes right = kind == 1011 ? out : fresh.Get("out2.wav");
    const std::size_t stride = kind == 1011 ? 4 : 2, rightOffset = kind == 1011 ? 2 : 0;

    // Decreasing from 100 to 40 per minute: tempos 100, 88, 76, 64 and 52, beats of 600, 681,
    // 789, 937 and 1153 frames.
    const std::size_t intervals[] = {600, 681, 789, 937, 1153};
    std::size_t start = intervals[0];
    const double ratio = Sample(right, 44 + rightOffset + stride * start) / double{kP} / start;
    for (std::size_t k = 1; k < 5; ++k) {
      const std::size_t f = start + kFrames - 1;  // the last frame of beat k + 1
      const double rightGain = Sample(right, 44 + rightOffset + stride * f) / double{kP};
      const double leftGain = Sample(out, 44 + stride * f) / double{kP};
      EXPECT_NEAR(leftGain + rightGain, 1, 0.0002);
      EXPECT_NEAR(rightGain / f, ratio, 0.002 * ratio) << "beat " << k + 1;
      EXPECT_LE(rightGain, 1.0);
      EXPECT_EQ(Sample(out, 44 + stride * (start + kFrames + 1)), 0) << "silence after beat " << k + 1;
      start += intervals[k];
    }
    EXPECT_EQ(out.size(), 44 + stride * start);
  }
}

// A stereo beat is never panned: both values of each frame share their amplitude factor and
// fade, and the beat is whole up to the fade even when the beats follow at the highest tempo.
TEST_F(Placement, AStereoBeatKeepsBothChannelsTogether) {
  std::vector<std::int16_t> values;
  for (std::size_t f = 0; f < kFrames; ++f) {
    values.push_back(static_cast<std::int16_t>(1000 + f));
    values.push_back(static_cast<std::int16_t>(1000 + f));
  }
  host.Script<CTimeParametersDlg>({A::Check(CTimeParametersDlg::kShapeButtons[2]),
                                   A::Type(CTimeParametersDlg::kMinTempoEdit, "100"),
                                   A::Type(CTimeParametersDlg::kMaxTempoEdit, "118.8")});
  host.Script<CFinalConsiderationsDlg>({A::Check(CFinalConsiderationsDlg::kShapeButtons[1]),
                                        A::Type(CFinalConsiderationsDlg::kMinEdit, "0.5"),
                                        A::Type(CFinalConsiderationsDlg::kMaxEdit, "1")});
  ASSERT_EQ(Run(Wav(2, kRate, values)), Outcome::Written);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 106, 111, 120}));

  const Bytes out = files.Get("out.wav");
  EXPECT_EQ(out[22], 2);
  EXPECT_EQ(Le32(out, 28), kRate * 4);
  const std::size_t frames = (out.size() - 44) / 4;
  EXPECT_EQ(Le32(out, 40), frames * 4);
  for (std::size_t f = 0; f < frames; ++f) ASSERT_EQ(Sample(out, 44 + 4 * f), Sample(out, 46 + 4 * f)) << f;
  // The first beat, at 118.8 per minute, lasts 505 frames: whole up to its last 100.
  for (std::size_t f = 0; f < kFrames - 100; ++f) {
    const double factor = 0.5 + 0.5 * f / static_cast<double>(frames);
    ASSERT_NEAR(Sample(out, 44 + 4 * f), (1000 + f) * factor, 2) << f;
  }
}

// Data that follows another chunk is read through the canonical equivalent: the output is a
// canonical stereo file of the same beat, without the chunk.
TEST_F(Placement, ABeatAfterAnotherChunkGivesACanonicalFile) {
  Bytes beat = Constant(1, kFrames);
  const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  beat.insert(beat.begin() + 36, list.begin(), list.end());
  PutLe32(beat, 4, static_cast<std::uint32_t>(beat.size() - 8));
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[1])});
  ASSERT_EQ(Run(beat), Outcome::Written);
  const Bytes out = files.Get("out.wav");
  ASSERT_EQ(out.size(), 44 + 5 * kFrames * 4);
  EXPECT_EQ(std::string(out.begin() + 36, out.begin() + 40), "data");
  EXPECT_EQ(Le32(out, 40), out.size() - 44);
  EXPECT_EQ(Le32(out, 4), out.size() - 8);
  EXPECT_EQ(out[22], 2);
  EXPECT_EQ(Sample(out, 44), kP);  // left to right: the first frame all left
}

}  // namespace
}  // namespace beatloom
