#include "rhythm/rhythm_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "host/scripted_host.h"
#include "program/process.h"
#include "rhythm/beat_reader.h"
#include "support/counting_files.h"
#include "support/rhythm_fixture.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::Bytes;
using test::Le32;
using test::Sample;
using test::Wav;

constexpr int kIn = CFileNamesDlg::kInputEdit;
constexpr int kOut = CFileNamesDlg::kOutputEdit;

// A beat whose file holds `values` values of `value(i)` after its 44-byte header; the run uses
// every one of them, up to two seconds.
Bytes BeatFile(int channels, std::uint32_t rate, std::size_t values, const std::function<std::int16_t(std::size_t)>& value) {
  std::vector<std::int16_t> v(values);
  for (std::size_t i = 0; i < values; ++i) v[i] = value(i);
  return Wav(channels, rate, v);
}

std::int16_t Wave(std::size_t i) { return static_cast<std::int16_t>(static_cast<int>(i * 37 % 20001) - 10000); }

struct Rhythm : test::RhythmRun {
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& t : host.Texts()) lines.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    return lines;
  }
};

TEST_F(Rhythm, OneSecondAt44100WritesFiveBeatsBackToBack) {
  const Bytes beat = BeatFile(1, 44100, 44100, Wave);
  ASSERT_EQ(Run(beat), Outcome::Written);

  EXPECT_EQ(Lines(), (std::vector<std::string>{"20,70 60.0 is maximum BPM without truncation.",
                                                "20,120 File created."}));
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 106, 111, 120}));
  const auto& time = Shown(CTimeParametersDlg::kForm);
  EXPECT_EQ(time.texts.at(CTimeParametersDlg::kRepetitionsEdit), "5");
  EXPECT_EQ(time.texts.at(CTimeParametersDlg::kMinTempoEdit), "30.0000004470348");
  EXPECT_EQ(time.texts.at(CTimeParametersDlg::kMaxTempoEdit), "60.0000008940697");
  EXPECT_EQ(time.checks.at(1008), 1);
  EXPECT_EQ(Shown(CProjectedTimeDlg::kForm).texts.at(CProjectedTimeDlg::kTimeEdit), "0:04");  // 5 x 60 / 60.0000008940697 s
  // The peak 10000 (Wave reaches -10000) sets the default maximum.
  EXPECT_EQ(Shown(CFinalConsiderationsDlg::kForm).texts.at(CFinalConsiderationsDlg::kMaxEdit), "3.2767");
  EXPECT_EQ(Shown(CFinalConsiderationsDlg::kForm).texts.at(CFinalConsiderationsDlg::kMinEdit), "0.1");

  // All 44100 values, five times, after the 40 copied header bytes and the data size field.
  const Bytes out = files.Get("out.wav");
  ASSERT_EQ(out.size(), 44u + 5 * 44100 * 2);
  EXPECT_TRUE(std::equal(out.begin() + 8, out.begin() + 40, beat.begin() + 8));
  EXPECT_EQ(Le32(out, 4), 5 * 44100 * 2 + 36u);
  EXPECT_EQ(Le32(out, 40), 5 * 44100 * 2u);
  EXPECT_EQ(out[22], 1);
  // The attack is whole: the first 102 values, all different, each in its place.
  for (std::size_t j = 0; j < 102; ++j) ASSERT_EQ(Sample(out, 44 + 2 * j), Wave(j)) << j;
  for (std::size_t j = 0; j < 5 * 44100; j += 997)
    ASSERT_EQ(Sample(out, 44 + 2 * j), Wave(j % 44100)) << j;
}

// Past full scale a value is clipped, never wrapped to its opposite, and the run says how many.
TEST_F(Rhythm, ALoudAmplitudeClipsAndSaysHowMany) {
  const Bytes beat = BeatFile(1, 8000, 1000, [](std::size_t i) { return std::int16_t(i % 2 ? 20000 : -20000); });
  host.Script<CFinalConsiderationsDlg>({A::Check(CFinalConsiderationsDlg::kShapeButtons[1]),
                                        A::Type(CFinalConsiderationsDlg::kMinEdit, "3"),
                                        A::Type(CFinalConsiderationsDlg::kMaxEdit, "3")});
  ASSERT_EQ(Run(beat), Outcome::Written);
  const Bytes out = files.Get("out.wav");
  EXPECT_EQ(Sample(out, 44), -32768);
  EXPECT_EQ(Sample(out, 46), 32767);
  // Every value three times 20000 but those that the fade of each beat brings back in range.
  std::size_t clipped = 0;
  for (std::size_t at = 44; at < out.size(); at += 2) clipped += Sample(out, at) == 32767 || Sample(out, at) == -32768;
  EXPECT_GT(clipped, 4000u);
  EXPECT_EQ(host.Notices(), std::vector<std::string>{"Beatloom: " + std::to_string(clipped) +
                                                     " samples clipped; lower the maximum amplitude."});
}

// Quit ends the run there: existing files of both names keep their bytes, and no other is made.
TEST_F(Rhythm, QuitWritesNothingAndLeavesExistingFilesAsTheyWere) {
  const Bytes beat = BeatFile(1, 8000, 4000, Wave);
  files.Put("out.wav", Bytes{1, 2, 3});
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
  host.Script<CProjectedTimeDlg>({A::Press(CProjectedTimeDlg::kQuitButton)});
  EXPECT_EQ(Run(beat), Outcome::Ended);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 104, 106, 111}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"20,70 120.0 is maximum BPM without truncation."}));
  EXPECT_EQ(files.Get("out.wav"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(files.Exists("out2.wav"));
  EXPECT_TRUE(host.Played().empty());
}

// Every form is answered and checked as in a real run, then the run stops: no file is made and
// an existing output is left as it was.
TEST_F(Rhythm, ADryRunStopsAfterTheLastFormWithNothingWritten) {
  const Bytes beat = BeatFile(1, 8000, 4000, Wave);
  files.Put("out.wav", Bytes{1, 2, 3});
  process.rhythm.dryRun = true;
  host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
  host.Script<CMonoToStereoDlg>({A::Check(CMonoToStereoDlg::kModeButtons[5])});
  host.Script<CFinalConsiderationsDlg>({A::Check(CFinalConsiderationsDlg::kPlayCheck)});
  EXPECT_EQ(Run(beat), Outcome::Checked);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 104, 106, 111, 112, 105, 120}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"20,70 120.0 is maximum BPM without truncation."}));
  EXPECT_EQ(files.Get("out.wav"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(files.Exists("out2.wav"));
  EXPECT_EQ(files.Files().size(), 2u);
  EXPECT_TRUE(host.Played().empty());
}

TEST_F(Rhythm, InputsThatHoldNoUsableBeatAreRefusedAndNothingIsWritten) {
  auto with = [](Bytes b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
  };
  const Bytes good = BeatFile(1, 8000, 1000, Wave);
  Bytes noTag = good;
  for (std::size_t at = 36; at < 244; ++at) noTag[at] = 0;
  struct Case {
    const char* name;
    std::optional<Bytes> input;
    std::string notice;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "'beat.wav'"},
      {"short", Bytes(good.begin(), good.begin() + 243), "'beat.wav': a beat file needs at least 244 bytes"},
      {"no data tag", noTag, "Cannot read 'beat.wav': "},
      {"three channels", with(good, 22, 3), "'beat.wav': it has 3 channels; Beatloom reads mono and stereo files"},
      {"rate 0", with(with(good, 24, 0), 25, 0), "'beat.wav': it has a sample rate of 0"},
      {"silent", BeatFile(1, 8000, 1000, [](std::size_t) { return std::int16_t{0}; }), "'beat.wav': its beat is silent"},
      {"no sound file", Bytes(300, 'x'), "Cannot read 'beat.wav': "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fresh;
    Process run{fresh};
    run.shared.SetConstants();
    ScriptedHost user;
    if (c.input) fresh.Put("beat.wav", *c.input);
    fresh.Put("out.wav", Bytes{1, 2, 3});
    user.Script<CFileNamesDlg>({A::Type(kIn, "beat.wav"), A::Type(kOut, "out.wav")});
    auto context = run.Context(user);
    EXPECT_EQ(OnGenerateRhythm(context, run.rhythm), Outcome::NotWritten);
    ASSERT_EQ(user.Notices().size(), 1u);
    EXPECT_NE(user.Notices()[0].find(c.notice), std::string::npos) << user.Notices()[0];
    EXPECT_EQ(fresh.Get("out.wav"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(user.Texts().empty());
  }
}

TEST_F(Rhythm, CancelledOrEmptyFileNamesEndTheRunWithNothingOpened) {
  host.Script<CFileNamesDlg>({A::Escape()});
  auto context = process.Context(host);
  EXPECT_EQ(OnGenerateRhythm(context, process.rhythm), Outcome::NotWritten);
  host.Script<CFileNamesDlg>({A::Type(kIn, ""), A::Type(kOut, "out.wav")});
  EXPECT_EQ(OnGenerateRhythm(context, process.rhythm), Outcome::NotWritten);
  EXPECT_FALSE(files.Exists("out.wav"));
  EXPECT_TRUE(host.Texts().empty());
  // The empty name is told; the cancelled form is not.
  EXPECT_EQ(host.Notices(), std::vector<std::string>{"Beatloom: The beat's file name is empty; name the WAV file to read."});
}

// A typed beat comes back at the next run, as one chosen with "Input File" does.
TEST_F(Rhythm, ATypedBeatIsTheNextRunsPreset) {
  files.Put("typed.wav", BeatFile(1, 8000, 4000, Wave));
  host.Script<CFileNamesDlg>({A::Type(kIn, "typed.wav"), A::Type(kOut, "out.wav")});
  auto context = process.Context(host);
  EXPECT_EQ(OnGenerateRhythm(context, process.rhythm), Outcome::Written);
  host.Script<CFileNamesDlg>({A::Escape()});
  OnGenerateRhythm(context, process.rhythm);
  EXPECT_EQ(host.Shown().back().texts.at(kIn), "typed.wav");
}

}  // namespace
}  // namespace beatloom

namespace beatloom {
namespace {

TEST(RhythmInput, OnlyTheFirstTwoSecondsOfALongBeatAreRead) {
  MemoryFileSystem memory;
  test::CountingFiles files(memory);
  Process process{files};
  process.shared.SetConstants();
  ScriptedHost host;
  memory.Put("beat.wav", BeatFile(2, 8000, 2 * 8000 * 30, Wave));  // 30 seconds of stereo
  host.Script<CFileNamesDlg>({A::Type(kIn, "beat.wav"), A::Type(kOut, "out.wav")});
  auto context = process.Context(host);
  ASSERT_EQ(OnGenerateRhythm(context, process.rhythm), Outcome::Written);
  // The reader's look at the header, the header block, then two seconds of frames.
  EXPECT_EQ(files.bytesRead.load(), 44u + 244 + 2 * 2 * 2 * 8000);
  // Two seconds of frames, five times, from the input's first frame on.
  const Bytes out = memory.Get("out.wav");
  ASSERT_EQ(out.size(), 44u + 5 * 2 * 8000 * 4);
  EXPECT_EQ(Sample(out, 44), Wave(0));
  EXPECT_EQ(Sample(out, 44 + 4 * 16000 - 2), Wave(32000 - 1));
}

// Fewer values than the header announces: up to 1000 missing, the beat is what was read;
// beyond that it keeps its announced length and the missing values are zero.
TEST(RhythmInput, MissingValuesShortenTheBeatOnlyUpTo1000) {
  MemoryFileSystem memory;
  memory.Put("values", Bytes(2 * 500, 1));
  struct Case {
    std::int64_t announced;
    std::size_t length;
  };
  for (const Case c : {Case{500, 500}, Case{1500, 500}, Case{1501, 1501}}) {
    SCOPED_TRACE(c.announced);
    const Beat beat = ReadBeat(*memory.OpenRead("values"), c.announced);
    ASSERT_EQ(beat.values.size(), c.length);
    EXPECT_EQ(beat.values[499], 0x0101);
    if (c.length > 500) {
      EXPECT_EQ(beat.values[500], 0);
    }
    EXPECT_EQ(beat.peak, 0x0101);
  }
}

}  // namespace
}  // namespace beatloom
