#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/sound_values.h"
#include "support/run_shell.h"
#include "support/sox_reader.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

using Sound = SoundValues;

Sound Read(const TempFolder& folder, const std::string& name) { return ReadSoundValues(folder.path / name); }

// A channel's level in dB and its frequency by its upward zero crossings, over its middle (the
// resampler's filter rings at the ends).
struct Measure {
  double db;
  double hertz;
};
Measure MeasureChannel(const Sound& sound, int channel) {
  const std::size_t frames = sound.Frames(), from = frames / 10, to = frames - frames / 10;
  double sum = 0, first = 0, last = 0;
  std::size_t crossings = 0;
  auto at = [&](std::size_t frame) { return sound.values[frame * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(channel)]; };
  for (std::size_t i = from; i < to; ++i) {
    sum += at(i) * at(i);
    if (i > from && at(i - 1) < 0 && at(i) >= 0) {
      // Where the line between the two samples crosses zero.
      const double crossing = static_cast<double>(i - 1) + at(i - 1) / (at(i - 1) - at(i));
      if (crossings++ == 0) first = crossing;
      last = crossing;
    }
  }
  return {10 * std::log10(sum / static_cast<double>(to - from)),
          static_cast<double>(crossings - 1) * sound.rate / (last - first)};
}

// What the second reader says: sox reads it with no warning at all.
std::string SoxWarnings(const TempFolder& folder, const std::string& name) {
  return RunShell("sox -V2 '" + name + "' -n 2>&1", folder.path.string()).out;
}

// A 1 kHz sine (and 1.5 kHz on the right) there and back keeps its frequency and its level in
// every channel, at every width, its length the rounded ratio each way: 44101 frames become
// round(44101 x 48000 / 44100) = 48001, and 48001 become round(44100.92) = 44101.
TEST(CliResample, ASineThereAndBackKeepsItsFrequencyLevelAndLength) {
  TempFolder folder;
  for (const std::string bits : {"16", "24", "32"}) {
    SCOPED_TRACE(bits);
    ASSERT_EQ(RunShell("sox -r 44100 -n -b " + bits + " -c 2 in.wav synth 44101s sine 1000 sine 1500 vol 0.5",
                       folder.path.string())
                  .status,
              0);
    auto result = RunCli({"convert", "in.wav", "up.wav", "--rate", "48000", "--channels", "left"}, folder.path.string());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // A stereo input keeps its left channel; a mono input, both: every channel is resampled.
    ASSERT_EQ(RunCli({"convert", "in.wav", "left.wav", "--channels", "left"}, folder.path.string()).status, 0);
    ASSERT_EQ(RunCli({"convert", "left.wav", "both.wav", "--rate", "48000"}, folder.path.string()).status, 0);
    ASSERT_EQ(RunCli({"convert", "both.wav", "back.wav", "--rate", "44100", "--channels", "mix"}, folder.path.string()).status,
              0);
    const Sound in = Read(folder, "left.wav"), up = Read(folder, "up.wav"), both = Read(folder, "both.wav"),
                back = Read(folder, "back.wav");
    EXPECT_EQ(up.rate, 48000);
    EXPECT_EQ(up.Frames(), 48001u);
    EXPECT_EQ(both.channels, 2);
    EXPECT_EQ(both.Frames(), 48001u);
    EXPECT_EQ(back.rate, 44100);
    EXPECT_EQ(back.Frames(), 44101u);
    // The resolution kept: the output's encoding is the input's.
    EXPECT_EQ(up.format & SF_FORMAT_SUBMASK, in.format & SF_FORMAT_SUBMASK);
    EXPECT_EQ(back.format & SF_FORMAT_SUBMASK, in.format & SF_FORMAT_SUBMASK);
    const Measure source = MeasureChannel(in, 0);
    for (const auto& [name, sound, channel] :
         {std::tuple{"up", &up, 0}, {"both left", &both, 0}, {"both right", &both, 1}, {"back", &back, 0}}) {
      SCOPED_TRACE(name);
      const Measure measured = MeasureChannel(*sound, channel);
      EXPECT_NEAR(measured.hertz, 1000.0, 0.01);
      EXPECT_NEAR(measured.db, source.db, 0.01);
    }
    for (const char* name : {"up.wav", "both.wav", "back.wav"}) EXPECT_EQ(SoxWarnings(folder, name), "") << name;
  }
}

// A format that cannot take the input's rate is written at the nearest rate it takes above it,
// and says so; one that takes it, or the rate asked for, is written at that rate.
TEST(CliResample, AFormatOfOtherRatesTakesTheNearestAbove) {
  TempFolder folder;
  ASSERT_EQ(RunShell("sox -n -r 44100 -b 16 -c 2 cd.wav synth 0.5 sine 1000 && "
                     "sox -n -r 96000 -b 24 -c 1 hi.wav synth 0.5 sine 1000",
                     folder.path.string())
                .status,
            0);
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::string ffprobeRate;
  };
  const Case cases[] = {
      {{"convert", "cd.wav", "cd.opus"}, "cd.opus", "Beatloom: 'cd.opus': Opus takes no 44100 Hz; it is resampled to 48000 Hz.\n",
       "48000"},
      {{"convert", "cd.wav", "cd11.opus", "--rate", "11025"}, "cd11.opus",
       "Beatloom: 'cd11.opus': Opus takes no 11025 Hz; it is resampled to 12000 Hz.\n", "48000"},
      {{"convert", "hi.wav", "hi.mp3"}, "hi.mp3", "Beatloom: 'hi.mp3': MP3 takes no 96000 Hz; it is resampled to 48000 Hz.\n",
       "48000"},
      {{"convert", "cd.wav", "cd.mp3"}, "cd.mp3", "", "44100"},
      {{"convert", "hi.wav", "hi.flac", "--rate", "44100"}, "hi.flac", "", "44100"},
      {{"sequence", "cd.wav", "cd.wav", "seq.opus"}, "seq.opus",
       "Beatloom: 'seq.opus': Opus takes no 44100 Hz; it is resampled to 48000 Hz.\n", "48000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
    const auto probed = RunShell("ffprobe -v error -show_entries stream=sample_rate -of csv=p=0 '" + c.out + "'",
                                 folder.path.string());
    EXPECT_EQ(probed.out, c.ffprobeRate + "\n") << probed.err;
  }
  // The Opus stream states the rate it was made at.
  const Sound opus = Read(folder, "cd.opus");
  EXPECT_EQ(opus.rate, 48000);
  EXPECT_NEAR(static_cast<double>(opus.Frames()), 24000.0, 1000.0);
}

// sequence --resample joins inputs of other rates at the first one's rate, each resampled to it:
// their lengths are kept in seconds. Without it the frames are joined as they are, with the
// warning.
TEST(CliResample, ASequenceResamplesEachInputToTheFirstOnesRate) {
  TempFolder folder;
  ASSERT_EQ(RunShell("sox -n -r 44100 -b 16 -c 1 a.wav synth 1 sine 1000 vol 0.5 && "
                     "sox -n -r 22050 -b 16 -c 1 b.wav synth 1 sine 1000 vol 0.5",
                     folder.path.string())
                .status,
            0);
  auto result = RunCli({"sequence", "a.wav", "b.wav", "joined.wav", "--resample"}, folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(SoxiOf(folder.path / "joined.wav"), "1 44100 88200");
  const Sound joined = Read(folder, "joined.wav");
  const Sound second{.format = joined.format, .channels = 1, .rate = 44100,
                     .values = {joined.values.begin() + 44100, joined.values.end()}};
  EXPECT_NEAR(MeasureChannel(second, 0).hertz, 1000.0, 0.01);
  EXPECT_EQ(SoxWarnings(folder, "joined.wav"), "");

  result = RunCli({"sequence", "a.wav", "b.wav", "copied.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("'b.wav' is 22050 Hz"), std::string::npos) << result.err;
  EXPECT_EQ(SoxiOf(folder.path / "copied.wav"), "1 44100 66150");
}

// The gate and the rhythm compute their frames at the input's rate: they take no --rate.
TEST(CliResample, TheGateAndTheRhythmDoNotResample) {
  TempFolder folder;
  const std::string beat = std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav";
  EXPECT_EQ(RunCli({"rhythm", beat, "x.wav", "--rate", "48000"}, folder.path.string()).status, 2);
  EXPECT_EQ(RunCli({"gate", beat, beat, "x.wav", "--rate", "48000"}, folder.path.string()).status, 2);
  EXPECT_FALSE(folder.Has("x.wav"));
}

}  // namespace
}  // namespace beatloom::test
