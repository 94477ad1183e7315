#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

const std::map<std::string, std::string> kCli = {{"CLI", BEATLOOM_CLI}};

// Runs in parallel that share one file for their messages leave every line whole. Long names
// make a line long enough to be broken if it went out in pieces.
TEST(CliPipelines, ParallelFailuresLeaveEveryLineWhole) {
  TempFolder folder;
  const std::string name(150, 'x');
  auto result = RunShell("seq 400 | xargs -P16 -I{} \"$CLI\" convert gone-" + name + "-{}.wav out{}.wav 2>err.txt",
                         folder.path.string(), kCli);
  EXPECT_EQ(result.status, 123);  // xargs: some run exited 1
  const Bytes bytes = folder.Get("err.txt");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  const std::regex whole("Beatloom: Cannot open 'gone-" + name + "-([0-9]+)\\.wav': No such file or directory");
  std::set<int> named;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
    named.insert(std::stoi(match[1]));
  }
  EXPECT_EQ(named.size(), 400u);
}

// Inputs made by sox: a mono tone, a slow level for the gate, a stereo FLAC file.
void PutInputs(const TempFolder& folder) {
  const std::string script =
      "sox -n -r 22050 -b 16 -c 1 in.wav synth 0.5 sine 440 && "
      "sox -n -r 22050 -b 16 -c 1 level.wav synth 0.5 sine 3 && "
      "sox -n -r 22050 -b 16 -c 2 st.wav synth 0.3 sine 300 sine 500 && sox st.wav st.flac";
  ASSERT_EQ(RunShell(script, folder.path.string()).status, 0);
}

// Each pipeline against the same run on files: the bytes it leaves in p.wav are those the run
// on files leaves in f.wav, and both print the same; the texts drawn go to standard error while
// standard output carries the file.
TEST(CliPipelines, StandardInputAndOutputGiveTheBytesOfTheFiles) {
  TempFolder folder;
  PutInputs(folder);
  const std::map<std::string, std::string> variables = {
      {"CLI", BEATLOOM_CLI}, {"BEAT", std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav"}};
  struct Case {
    std::string piped, onFiles;
  };
  const Case cases[] = {
      {"\"$CLI\" convert in.wav - | tee p.wav | sox -t wav - -n stat 2>&1",
       "\"$CLI\" convert in.wav f.wav && sox f.wav -n stat 2>&1"},
      {"\"$CLI\" convert st.flac - > p.wav", "\"$CLI\" convert st.flac f.wav"},
      {"cat st.flac | \"$CLI\" convert - p.wav", "\"$CLI\" convert st.flac f.wav"},
      {"cat in.wav | \"$CLI\" convert - - | tee p.wav | sox -t wav - -n stat 2>&1",
       "\"$CLI\" convert in.wav f.wav && sox f.wav -n stat 2>&1"},
      {"\"$CLI\" gate - level.wav - < in.wav 2>&1 > p.wav", "\"$CLI\" gate in.wav level.wav f.wav"},
      {"\"$CLI\" -q rhythm - - < \"$BEAT\" 2>&1 > p.wav", "\"$CLI\" -q rhythm \"$BEAT\" f.wav"},
      {"\"$CLI\" gate - level.wav p.wav < in.wav", "\"$CLI\" gate in.wav level.wav f.wav"},
      {"\"$CLI\" gate in.wav - p.wav < level.wav", "\"$CLI\" gate in.wav level.wav f.wav"},
      {"\"$CLI\" gate in.wav level.wav - 2>&1 > p.wav", "\"$CLI\" gate in.wav level.wav f.wav"},
      {"\"$CLI\" rhythm \"$BEAT\" - --output stereo --pan scan-left 2>&1 > p.wav",
       "\"$CLI\" rhythm \"$BEAT\" f.wav --output stereo --pan scan-left"},
      {"\"$CLI\" -q rhythm \"$BEAT\" - 2>&1 > p.wav", "\"$CLI\" -q rhythm \"$BEAT\" f.wav"},
      {"\"$CLI\" sequence in.wav level.wav - 2>&1 > p.wav", "\"$CLI\" sequence in.wav level.wav f.wav"},
      {"\"$CLI\" sequence in.wav - p.wav < level.wav", "\"$CLI\" sequence in.wav level.wav f.wav | sed s/^level.wav$/-/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piped);
    const auto piped = RunShell("set -o pipefail; " + c.piped, folder.path.string(), variables);
    const auto onFiles = RunShell(c.onFiles, folder.path.string(), variables);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(onFiles.status, 0) << onFiles.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, onFiles.out);
    EXPECT_GT(folder.Get("f.wav").size(), 44u);
    EXPECT_TRUE(folder.Get("p.wav") == folder.Get("f.wav"));
    EXPECT_FALSE(folder.Has("-"));
    std::filesystem::remove(folder.path / "p.wav");
    std::filesystem::remove(folder.path / "f.wav");
  }
  // info reads standard input as it reads the file, under the name "-".
  const auto piped = RunShell("\"$CLI\" info - < st.flac", folder.path.string(), variables);
  const auto onFile = RunShell("\"$CLI\" info st.flac", folder.path.string(), variables);
  EXPECT_EQ(piped.out, "file: -\n" + onFile.out.substr(onFile.out.find('\n') + 1));
}

// A reader of info's output that goes away ends it quietly, as it ends the usual tools; a
// reader of a file written to standard output that goes away is told, as the file was not
// written whole. The outputs are longer than a pipe holds, so that the writes meet the closed end.
TEST(CliPipelines, AClosedStandardOutputEndsInfoQuietly) {
  TempFolder folder;
  ASSERT_EQ(RunShell("sox -n -r 44100 -b 16 -c 1 long.wav synth 10 sine 440", folder.path.string()).status, 0);
  const std::map<std::string, std::string> cli = {{"CLI", BEATLOOM_CLI}};
  auto result = RunShell("set -o pipefail; \"$CLI\" info --peaks 100000 long.wav long.wav long.wav | head -1",
                         folder.path.string(), cli);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "file: long.wav\n");
  EXPECT_EQ(result.err, "");

  result = RunShell("set -o pipefail; \"$CLI\" convert long.wav - | head -c 10 >/dev/null", folder.path.string(), cli);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Beatloom: Cannot write '-': Broken pipe\n");
}

// What standard input and output cannot do is refused by name, and nothing is written.
TEST(CliPipelines, WhatTheStandardStreamsCannotTakeIsRefused) {
  TempFolder folder;
  PutInputs(folder);
  ASSERT_EQ(RunShell("mkfifo fifo && ln -s fifo link.wav", folder.path.string()).status, 0);
  const auto before = folder.Names();
  const std::map<std::string, std::string> variables = {
      {"CLI", BEATLOOM_CLI}, {"BEAT", std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav"}};
  const std::pair<std::string, std::string> cases[] = {
      {"\"$CLI\" convert in.wav link.wav",
       "Beatloom: Cannot create 'link.wav': it is not a regular file; name the output '-' to write to standard "
       "output\n"},
      {"\"$CLI\" rhythm \"$BEAT\" - --output two-mono",
       "Beatloom: --output two-mono writes two files; '-' (standard output) can take only one. See "
       "'beatloom-cli rhythm --help'.\n"},
      // Standard input empty, or closed.
      {"\"$CLI\" convert - out.wav < /dev/null", "Beatloom: Cannot read '-': standard input is empty\n"},
      {"\"$CLI\" rhythm - out.wav <&-", "Beatloom: Cannot read '-': standard input is empty\n"},
  };
  for (const auto& [script, err] : cases) {
    SCOPED_TRACE(script);
    const auto result = RunShell(script + " | od -c", folder.path.string(), variables);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "0000000\n");
    EXPECT_EQ(folder.Names(), before);
  }
}

}  // namespace
}  // namespace beatloom::test
