#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// One line per file, in the order of the files, the values a tab apart; a file that cannot be read
// has a line of the reason, also told on standard error.
TEST(CliInfoFields, EachFieldAskedForIsPrintedAloneForScripts) {
  TempFolder folder;
  ASSERT_EQ(RunShell("sox -n -r 22050 -b 16 -c 1 a.wav synth 0.5 sine 440 && "
                     "sox -n -r 8000 -b 24 -c 2 b.flac synth 0.25 sine 300 && cp a.wav \"$(printf 'c\\td\\ne.wav')\"",
                     folder.path.string())
                .status,
            0);
  auto result = RunCli({"info", "a.wav", "gone.wav", "b.flac", "--field", "duration"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "0.500000\nerror: Cannot open 'gone.wav': No such file or directory\n0.250000\n");
  EXPECT_EQ(result.err, "Beatloom: Cannot open 'gone.wav': No such file or directory\n");

  result = RunCli({"info", "b.flac", "a.wav", "--field", "file", "--field", "channels", "--field", "sample_rate",
                   "--field", "format", "--field", "data_size_stated"},
                  folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "b.flac\t2\t8000\tFLAC, 24-bit\t\na.wav\t1\t22050\tWAV, 16-bit PCM\t22050\n");

  // A name is one value however it is spelt.
  result = RunCli({"info", "c\td\ne.wav", "--field", "file", "--field", "channels"}, folder.path.string());
  EXPECT_EQ(result.out, "c\\x09d\\x0ae.wav\t1\n");

  result = RunCli({"info", "a.wav", "--field", "rate"}, folder.path.string());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("'rate' is not one of file, format"), std::string::npos) << result.err;
  EXPECT_EQ(RunCli({"info", "a.wav", "--field", "frames", "--json"}, folder.path.string()).status, 2);
}

}  // namespace
}  // namespace beatloom::test
