#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

TEST(CliInfo, PrintsTheHeaderAndWhatTheSamplesHold) {
  auto result = RunCli({"info", BEATLOOM_EXAMPLES_DIR "/beat.wav"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "channels: 1\nsample rate: 44100\nbits per sample: 16\ndata size: 26460\n"
            "frames: 13230\nduration: 0.300000\npeak: 26468\n");
}

TEST(CliInfo, RefusesFilesItCannotReadNamingThemAndTheReason) {
  TempFolder folder;
  folder.Put("short.wav", {'R', 'I', 'F', 'F'});
  const std::pair<std::string, std::string> cases[] = {
      {"missing.wav", "Beatloom: Cannot open 'missing.wav': No such file or directory\n"},
      {"short.wav", "Beatloom: Cannot read 'short.wav': too short for a WAV header\n"},
  };
  for (const auto& [name, message] : cases) {
    auto result = RunCli({"info", name}, folder.path.string());
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, message);
    EXPECT_EQ(result.out, "");
  }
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
