#include <gtest/gtest.h>

#include <cstdlib>

#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

TEST(CliInfo, PrintsWhatEachFileIsAndWhatTheCommandsRead) {
  TempFolder folder;
  // Streamed by a writer that could not seek back: the sizes say more than the file holds.
  Bytes streamed = Wav(2, 8000, {1, -300, 2, 4});
  PutLe32(streamed, 40, 0xFFFFFFFF);
  folder.Put("streamed.wav", streamed);
  auto result = RunCli({"info", BEATLOOM_EXAMPLES_DIR "/beat.wav", "streamed.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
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
  folder.Put("rate0.wav", Wav(1, 0, {5, -7}));
  folder.Put("a \"quoted\" name.wav", Wav(2, 22050, {1, 2}));
  auto result = RunCli({"info", "--json", "rate0.wav", "a \"quoted\" name.wav"}, folder.path.string());
  ASSERT_EQ(result.status, 0) << result.err;
  folder.Put("info.json", Bytes(result.out.begin(), result.out.end()));
  const std::string script =
      "import json, sys\n"
      "a = json.load(open(sys.argv[1]))\n"
      "assert [o['file'] for o in a] == ['rate0.wav', 'a \"quoted\" name.wav'], a\n"
      "assert a[0]['duration'] is None and a[0]['peak'] == 7 and a[0]['read_as'] == 'exact', a\n"
      "assert a[1]['channels'] == 2 and a[1]['sample_rate'] == 22050 and a[1]['data_sizes_agree'] is True, a\n";
  folder.Put("check.py", Bytes(script.begin(), script.end()));
  const std::string check = "python3 '" + (folder.path / "check.py").string() + "' '" +
                            (folder.path / "info.json").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << result.out;
}

TEST(CliInfo, RefusesFilesItCannotReadNamingThemAndTheReasonAndReportsTheOthers) {
  TempFolder folder;
  folder.Put("short.wav", {'R', 'I', 'F', 'F'});
  folder.Put("good.wav", Wav(1, 8000, {1}));
  auto result = RunCli({"info", "missing.wav", "short.wav", "good.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Beatloom: Cannot open 'missing.wav': No such file or directory\n"
            "Beatloom: Cannot read 'short.wav': Format not recognised\n");
  EXPECT_EQ(result.out.rfind("file: good.wav\n", 0), 0u) << result.out;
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
}

}  // namespace
}  // namespace beatloom::test
