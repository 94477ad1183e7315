/*
 * Runs the convert and sequence commands on small WAV files in a temporary folder and compares
 * exit status, output streams and written bytes. Each test puts its inputs in place, runs the
 * program on that folder, then reads the results back. Sox gives a second opinion: two tests end
 * as skipped when soxi is absent, after their own checks have run, while the stereo-to-mono test
 * fails without sox. The refusal tests also check that the folder gains no file.
 */
#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/sox_reader.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// Steps of 37 make neighbouring samples differ, so a shifted, dropped or swapped sample shows up.
// Values wrap to 16 bits: index 885 gives 32745 and index 886 gives 32782, stored as -32754.
std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(i * 37);
  return values;
}

TEST(CliConvert, WritesTheOtherLayoutThatSoxReadsBack) {
  TempFolder folder;
  folder.Put("mono.wav", Wav(1, 22050, Ramp(1000)));
  // An odd number of values leaves half a frame at the end: 1001 values are 500 whole stereo
  // frames plus one value, and the mono output below is expected to hold 500 samples, or 1000
  // bytes.
  folder.Put("stereo.wav", Wav(2, 22050, Ramp(1001)));
  const std::tuple<std::vector<std::string>, std::string, std::size_t> cases[] = {
      {{"convert", "mono.wav", "both.wav"}, "2 22050 1000", 4000},
      {{"convert", "mono.wav", "left.wav", "--channels", "left"}, "2 22050 1000", 4000},
      {{"convert", "stereo.wav", "down.wav", "--channels", "right"}, "1 22050 500", 1000},
  };
  for (const auto& [args, soxi, dataSize] : cases) {
    SCOPED_TRACE(args[2]);
    auto result = RunCli(args, folder.path.string());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    Bytes written = folder.Get(args[2]);
    // A failed size check ends the test here, before the read at offset 40, where a 44-byte WAV
    // header keeps its data size. For mono.wav, 1000 frames of two 2-byte samples make 4000 bytes.
    ASSERT_EQ(written.size(), 44 + dataSize);
    EXPECT_EQ(Le32(written, 40), dataSize);
    if (SoxiInstalled()) {
      EXPECT_EQ(SoxiOf(folder.path / args[2]), soxi);
    }
  }
  // Samples alternate left and right, so index 2 is the left value of the second frame, 37 from
  // the ramp, and index 3 is its right value, silent because only the left side was asked for.
  EXPECT_EQ(Values(folder.Get("left.wav"))[2], 37);
  EXPECT_EQ(Values(folder.Get("left.wav"))[3], 0);
  if (!SoxiInstalled()) GTEST_SKIP() << "soxi is not installed: the outputs were not read back by sox";
}

// A stereo file made by sox, reduced to its left channel, its right one or their mix, as sox
// makes each of them from it.
TEST(CliConvert, StereoToMonoKeepsTheChannelAskedForAsSoxDoes) {
  TempFolder folder;
  // The two channels carry different tones, so picking the wrong one cannot pass the comparison
  // below. At 8000 Hz, 0.05 seconds are 400 frames.
  ASSERT_EQ(RunShell("sox -n -r 8000 -b 16 -c 2 st.wav synth 0.05 sine 300 sine 500", folder.path.string()).status, 0);
  const std::map<std::string, std::string> cli = {{"CLI", BEATLOOM_CLI}};
  const std::pair<std::string, std::string> cases[] = {
      {"", "remix 1"}, {"--channels left", "remix 1"}, {"--channels right", "remix 2"}};
  for (const auto& [channels, remix] : cases) {
    SCOPED_TRACE(channels);
    // The && chain stops at the first failing step, so status 0 means that both programs ran and
    // cmp found the files identical byte for byte, headers included. The row without an option
    // shows that the left channel is the default.
    auto result = RunShell("\"$CLI\" convert st.wav ours.wav " + channels + " && sox st.wav theirs.wav " + remix +
                               " && cmp ours.wav theirs.wav",
                           folder.path.string(), cli);
    EXPECT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_EQ(result.err, "");
  }
  // The mean of each frame, rounded half away from zero, beside both values.
  const Bytes stereo = folder.Get("st.wav");
  auto result = RunCli({"convert", "st.wav", "mix.wav", "--channels", "mix"}, folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  const auto values = Values(stereo), mixed = Values(folder.Get("mix.wav"));
  // The loop reads values at 2k and 2k + 1, so the sizes must agree before it starts.
  ASSERT_EQ(mixed.size(), values.size() / 2);
  for (std::size_t k = 0; k < mixed.size(); ++k) {
    // Both samples are promoted to int, so the sum cannot overflow 16 bits. Division truncates
    // towards zero, hence the two branches: 7 gives 8 / 2 = 4, -7 gives -(8 / 2) = -4, and 6 gives
    // 7 / 2 = 3.
    const int sum = values[2 * k] + values[2 * k + 1];
    EXPECT_EQ(mixed[k], sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2)) << k;
  }

  // Asking for both on a stereo input is a warning, not a refusal: the status stays 0 and the
  // output equals sox's left channel.
  result = RunCli({"convert", "st.wav", "both.wav", "--channels", "both"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Beatloom: --channels both cannot change the run: 'st.wav' is stereo, and its mono output "
                        "keeps the left channel; choose left, right or mix.\n");
  ASSERT_EQ(RunShell("sox st.wav left.wav remix 1", folder.path.string()).status, 0);
  EXPECT_EQ(folder.Get("both.wav"), folder.Get("left.wav"));
}

TEST(CliConvert, RefusalsExitOneAndWrongUsageTwo) {
  TempFolder folder;
  folder.Put("in.wav", Wav(1, 8000, {1, 2}));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The second row spells the input's name differently, so comparing the names as text would not
  // be enough to protect it. Rows with an empty err have only their status and the folder checked,
  // not the message.
  const Case cases[] = {
      {{"convert", "in.wav", "in.wav"}, 1,
       "Beatloom: Cannot write 'in.wav': it is the input file; choose another output name.\n"},
      {{"convert", "in.wav", "./in.wav"}, 1,
       "Beatloom: Cannot write './in.wav': it is the input file; choose another output name.\n"},
      {{"convert", "gone.wav", "out.wav"}, 1, "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"convert", "in.wav", "out.wav", "--channels", "centre"}, 2, ""},
      {{"convert", "in.wav", "out.wav", "--channels", "mix"}, 2,
       "Beatloom: --channels mix: 'in.wav' is mono; a mono input takes both, left or right. See 'beatloom-cli "
       "convert --help'.\n"},
      {{"convert", "in.wav"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.wav"}));
  }
  // The first two rows name the input as output, so its bytes must have survived those refusals.
  EXPECT_EQ(folder.Get("in.wav"), Wav(1, 8000, {1, 2}));
}

TEST(CliSequence, JoinsTheInputsAndPrintsWhatItDrew) {
  TempFolder folder;
  folder.Put("a.wav", Wav(2, 44100, Ramp(600)));
  folder.Put("b.wav", Wav(2, 44100, Ramp(200)));
  auto result = RunCli({"sequence", "a.wav", "b.wav", "a.wav", "out.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "a.wav\nb.wav\na.wav\nProcess complete.\n");
  EXPECT_EQ(result.err, "");
  // The expected data is 600 + 200 + 600 = 1400 values, which are 700 stereo frames, under a
  // single header.
  std::vector<std::int16_t> joined = Ramp(600);
  for (auto v : Ramp(200)) joined.push_back(v);
  for (auto v : Ramp(600)) joined.push_back(v);
  EXPECT_EQ(folder.Get("out.wav"), Wav(2, 44100, joined));
  if (!SoxiInstalled()) GTEST_SKIP() << "soxi is not installed: the output was not read back by sox";
  EXPECT_EQ(SoxiOf(folder.path / "out.wav"), "2 44100 700");
}

// On disk the kernel copies from the very file being replaced: it must be read whole first.
TEST(CliSequence, TheOutputMayBeAListedFileWhateverItsSpelling) {
  TempFolder folder;
  // The file is the first input, the third input and the destination, so emptying it before the
  // last read would lose 300,000 samples of the result.
  folder.Put("a.wav", Wav(1, 8000, Ramp(300'000)));
  folder.Put("b.wav", Wav(1, 8000, {1, 2, 3}));
  auto result = RunCli({"sequence", "a.wav", "b.wav", "a.wav", "./a.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::vector<std::int16_t> joined = Ramp(300'000);
  for (auto v : {1, 2, 3}) joined.push_back(static_cast<std::int16_t>(v));
  for (auto v : Ramp(300'000)) joined.push_back(v);
  EXPECT_EQ(folder.Get("a.wav"), Wav(1, 8000, joined));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.wav", "b.wav"})) << "no temporary file is left";
}

TEST(CliSequence, RefusalsExitOneAndWrongUsageTwo) {
  TempFolder folder;
  folder.Put("a.wav", Wav(1, 8000, {1, 2}));
  // The file exists and is valid, so the number of inputs, 21, is what makes this wrong usage. The
  // row with a single input covers the other end.
  std::vector<std::string> tooMany{"sequence"};
  for (int i = 0; i < 21; ++i) tooMany.push_back("a.wav");
  tooMany.push_back("out.wav");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // Each input's name is printed before it is opened, so gone.wav appears in the output although
  // opening it fails. An output that cannot be created is reported after both inputs are listed.
  const Case cases[] = {
      {{"sequence", "a.wav", "gone.wav", "out.wav"}, 1, "a.wav\ngone.wav\n",
       "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"sequence", "a.wav", "a.wav", "missing/out.wav"}, 1, "a.wav\na.wav\n",
       "Beatloom: Cannot create 'missing/out.wav': No such file or directory\n"},
      {{"sequence", "a.wav", "out.wav"}, 2, "", ""},
      {tooMany, 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, c.status);
    // For wrong usage the empty strings are not expectations: neither stream is compared.
    if (c.status == 1) {
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.wav"});
  }
}

}  // namespace
}  // namespace beatloom::test
