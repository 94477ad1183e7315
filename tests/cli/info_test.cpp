#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

TEST(CliInfo, PrintsWhatEachFileIsAndWhatTheCommandsRead) {
  TempFolder folder;
  // Streamed by a writer that could not seek back: the sizes say more than the file holds.
  Bytes streamed = Wav(2, 8000, {1, -300, 2, 4});
  // Offset 40 is the data chunk's size field in a 44-byte WAV header; the samples after it stay as
  // they were.
  PutLe32(streamed, 40, 0xFFFFFFFF);
  folder.Put("streamed.wav", streamed);
  auto result = RunCli({"info", BEATLOOM_EXAMPLES_DIR "/beat.wav", "streamed.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  // The frame count must follow the bytes held, not those stated: 8 bytes / (2 channels * 2 bytes)
  // = 2 frames, and 2 / 8000 = 0.000250 seconds. The peak is a magnitude, so -300 gives 300.
  EXPECT_EQ(result.out,
            "file: " BEATLOOM_EXAMPLES_DIR "/beat.wav\nformat: WAV, 16-bit PCM\nchannels: 1\nsample rate: 44100\n"
            "frames: 13230\nduration: 0.300000\npeak: 26468\nread as: exact\ndata size stated: 26460\n"
            "data size held: 26460\ndata sizes agree: yes\n\n"
            "file: streamed.wav\nformat: WAV, 16-bit PCM\nchannels: 2\nsample rate: 8000\nframes: 2\n"
            "duration: 0.000250\npeak: 300\nread as: exact\ndata size stated: 4294967295\ndata size held: 8\n"
            "data sizes agree: no\n");
  EXPECT_EQ(result.err, "Beatloom: 'streamed.wav': its header states a data size of 4294967295 bytes; it holds 8\n");
}

// JSON that a parser other than ours reads, numbers as numbers and null for what does not exist.
TEST(CliInfo, JsonIsOneArrayThatPythonReads) {
  TempFolder folder;
  // Names are bytes: one that is not UTF-8 is still JSON, each stray byte U+FFFD.
  const std::string odd = "caf\xc3\xa9 \xff\xc3(\x01.wav";
  // \xc3\xa9 is a valid pair and stays one character. \xff can start nothing, and the second \xc3
  // is followed by '(' instead of a continuation byte, so each becomes U+FFFD and the '('
  // survives. \x01 must be escaped to be legal in a JSON string.
  folder.Put(odd, Wav(1, 8000, {5, -7}));
  folder.Put("a \"quoted\" name.wav", Wav(2, 22050, {1, 2}));
  auto result = RunCli({"info", "--json", odd, "a \"quoted\" name.wav"}, folder.path.string());
  ASSERT_EQ(result.status, 0) << result.err;
  folder.Put("info.json", Bytes(result.out.begin(), result.out.end()));
  const std::string script =
      "import json, sys\n"
      "a = json.load(open(sys.argv[1]))\n"
      "assert [o['file'] for o in a] == ['caf\\u00e9 \\ufffd\\ufffd(\\x01.wav', 'a \"quoted\" name.wav'], a\n"
      "assert a[0]['duration'] == 0.00025 and a[0]['peak'] == 7 and a[0]['read_as'] == 'exact', a\n"
      "assert a[1]['channels'] == 2 and a[1]['sample_rate'] == 22050 and a[1]['data_sizes_agree'] is True, a\n";
  folder.Put("check.py", Bytes(script.begin(), script.end()));
  const std::string check = "python3 '" + (folder.path / "check.py").string() + "' '" +
                            (folder.path / "info.json").string() + "'";
  // A failed assert, or JSON that does not parse, makes Python exit non-zero.
  EXPECT_EQ(std::system(check.c_str()), 0) << result.out;
}

TEST(CliInfo, RefusesFilesItCannotReadNamingThemAndTheReasonAndReportsTheOthers) {
  TempFolder folder;
  folder.Put("short.wav", {'R', 'I', 'F', 'F'});
  folder.Put("good.wav", Wav(1, 8000, {1}));
  folder.Put("rate0.wav", Wav(1, 0, {5, -7}));
  folder.Put("line\nbreak.wav", {});
  auto result =
      RunCli({"info", "missing.wav", "short.wav", "rate0.wav", "line\nbreak.wav", "good.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Beatloom: Cannot open 'missing.wav': No such file or directory\n"
            "Beatloom: Cannot read 'short.wav': Format not recognised\n"
            "Beatloom: Cannot read 'rate0.wav': it has a sample rate of 0\n"
            "Beatloom: Cannot read 'line\\x0abreak.wav': Format not recognised\n");
  // Each name keeps its entry, in order: the reason in place of the fields.
  EXPECT_EQ(result.out.rfind("file: missing.wav\nerror: No such file or directory\n\n"
                             "file: short.wav\nerror: Format not recognised\n\n"
                             "file: rate0.wav\nerror: it has a sample rate of 0\n\n"
                             "file: line\\x0abreak.wav\nerror: Format not recognised\n\n"
                             "file: good.wav\n",
                             0),
            0u)
      << result.out;

  result = RunCli({"info", "missing.wav", "good.wav", "--json"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.rfind("[{\"file\": \"missing.wav\", \"error\": \"No such file or directory\"},\n "
                             "{\"file\": \"good.wav\", ",
                             0),
            0u)
      << result.out;
}

// info describes a file of any channel count, which the commands refuse.
TEST(CliInfo, DescribesFilesOfAnyChannelCount) {
  TempFolder folder;
  ASSERT_EQ(RunShell("sox -n -r 22050 -c 6 -b 16 six.wav synth 0.1 sine 440 && "
                     "sox -n -r 22050 -c 3 -b 24 three.flac synth 0.1 sine 440",
                     folder.path.string())
                .status,
            0);
  auto result = RunCli({"info", "six.wav", "three.flac", "--field", "channels", "--field", "frames"},
                       folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "6\t2205\n3\t2205\n");
  result = RunCli({"convert", "six.wav", "out.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Beatloom: Cannot read 'six.wav': it has 6 channels; Beatloom reads mono and stereo files\n");
}

// The values of every frame sox decodes of a file, a vector per channel.
std::vector<std::vector<std::int16_t>> SoxChannels(const TempFolder& folder, const std::string& name, int channels) {
  const auto raw = RunShell("sox '" + name + "' -t raw -e signed -b 16 -L -", folder.path.string()).out;
  std::vector<std::vector<std::int16_t>> values(channels);
  // Samples are interleaved: with 2 channels, byte 6 starts sample 3, which goes to channel 1. The
  // bytes pass through uint8_t because a negative char would sign-extend and overwrite the high
  // byte: 0xD4 0xFE must give 0xFED4, which is -300.
  for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
    values[at / 2 % channels].push_back(static_cast<std::int16_t>(
        static_cast<std::uint8_t>(raw[at]) | static_cast<std::uint8_t>(raw[at + 1]) << 8));
  return values;
}

// Bucket k of n holds every frame at least partly in the k-th n-th of the file: frames
// floor(k * F / n) to ceil((k + 1) * F / n), the last one left out; written as the man page says.
std::string PlainPeaks(const std::vector<std::vector<std::int16_t>>& channels, std::size_t n) {
  // The channels must be equally long and hold at least one frame; an empty range would leave
  // minmax_element with nothing to dereference.
  const std::size_t frames = channels[0].size();
  std::ostringstream text;
  for (std::size_t k = 0; k < n; ++k) {
    text << "bucket " << k << ':';
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const auto first = channels[c].begin() + static_cast<long>(k * frames / n);
      // Adding n - 1 before dividing rounds up. With 3 frames and 2 buckets, bucket 0 takes frames
      // 0 and 1 and bucket 1 takes frames 1 and 2, so the middle frame counts in both.
      const auto end = channels[c].begin() + static_cast<long>(((k + 1) * frames + n - 1) / n);
      const auto [low, high] = std::minmax_element(first, end);
      text << (c ? ", " : " ") << *low << ' ' << *high;
    }
    text << '\n';
  }
  return text.str();
}

TEST(CliInfo, PeaksAreTheLeastAndGreatestValueOfEachBucketOfWhatSoxDecodes) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  TempFolder folder;
  // The command is what follows the shared sox options; the file it writes and its -c must agree
  // with name and channels.
  struct Made {
    std::string name, command;
    int channels;
  };
  const std::vector<Made> files = {
      {"tones.wav", "-c 2 -b 16 tones.wav synth 0.1 sine 300 sine 710 : synth 0.05 whitenoise", 2},
      {"noise.flac", "-c 1 -b 16 noise.flac synth 0.07 pinknoise fade 0.02 0.07 0.03", 1},
  };
  for (const Made& file : files) {
    ASSERT_EQ(RunShell("sox -D -n -r 8000 " + file.command, folder.path.string()).status, 0) << file.name;
    const auto decoded = SoxChannels(folder, file.name, file.channels);
    ASSERT_GT(decoded[0].size(), 100u) << file.name;
    // One bucket spans the whole file; three more buckets than frames makes some buckets share a
    // frame, and none may be empty.
    for (std::size_t n : {std::size_t{1}, std::size_t{7}, decoded[0].size() + 3}) {
      auto result = RunCli({"info", file.name, "--peaks", std::to_string(n)}, folder.path.string());
      ASSERT_EQ(result.status, 0) << result.err;
      // Only the text from the first bucket on is compared; the fields before it are not.
      const auto buckets = result.out.find("bucket 0:");
      ASSERT_NE(buckets, std::string::npos) << result.out;
      EXPECT_EQ(result.out.substr(buckets), PlainPeaks(decoded, n)) << file.name << ", " << n << " buckets";
    }
  }
}

// With buckets the file is read once, the peak taken from them: it is still that of every value
// read, a lone value after the last whole frame too.
TEST(CliInfo, ThePeakIsTheSameWithBucketsAsWithout) {
  TempFolder folder;
  Bytes streamed = Wav(2, 8000, {1, -300, 2, 4});
  PutLe32(streamed, 40, 0xFFFFFFFF);
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"lone.wav", Wav(2, 8000, {1, -2, 3, 4, -9000})},
      {"lowest.wav", Wav(1, 8000, {5, -32768, 32767, 0})},
      {"silent.wav", Wav(2, 8000, {0, 0, 0, 0})},
      {"empty.wav", Wav(1, 8000, {})},
      {"streamed.wav", streamed},
  };
  for (const auto& [name, bytes] : files) {
    folder.Put(name, bytes);
    const auto plain = RunCli({"info", "--field", "peak", name}, folder.path.string());
    ASSERT_EQ(plain.status, 0) << name << ": " << plain.err;
    for (const char* buckets : {"1", "3", "50"}) {
      const auto result = RunCli({"info", "--peaks", buckets, name}, folder.path.string());
      ASSERT_EQ(result.status, 0) << name << ": " << result.err;
      EXPECT_NE(result.out.find("\npeak: " + plain.out), std::string::npos) << name << ", " << buckets << ": " << result.out;
      EXPECT_EQ(result.err, plain.err) << name;
    }
  }
}

TEST(CliInfo, PeaksInJsonAreOneArrayABucketOfOneMinMaxPairAChannel) {
  TempFolder folder;
  folder.Put("three.wav", Wav(2, 8000, {1, -1, 7, -7, 2, 3}));
  auto result = RunCli({"info", "--json", "--peaks", "2", "three.wav"}, folder.path.string());
  ASSERT_EQ(result.status, 0) << result.err;
  // The left channel is 1, 7, 2 and the right -1, -7, 3. Both buckets include the middle frame, so
  // 7 and -7 appear in each. The closing brackets also pin peaks as the object's last key.
  EXPECT_NE(result.out.find(", \"peaks\": [[[1, 7], [-7, -1]], [[2, 7], [-7, 3]]]}]"), std::string::npos) << result.out;
  // Zero buckets is wrong usage, status 2, and not a file failure, status 1.
  EXPECT_EQ(RunCli({"info", "--peaks", "0", "three.wav"}, folder.path.string()).status, 2);
}

TEST(CliUsage, WrongUsageExitsTwoAndHelpAndVersionZero) {
  EXPECT_EQ(RunCli({"bogus"}).status, 2);
  EXPECT_EQ(RunCli({}).status, 2);
  EXPECT_EQ(RunCli({"info"}).status, 2);
  auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info"), std::string::npos);
  auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("beatloom-cli"), std::string::npos);
  auto shortVersion = RunCli({"-V"});
  EXPECT_EQ(shortVersion.status, 0);
  EXPECT_EQ(shortVersion.out, version.out);
}

}  // namespace
}  // namespace beatloom::test
