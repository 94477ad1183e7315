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

// Inputs that are pipes are read once, whole, as standard input is: `<(command)`, /dev/fd/N and
// a FIFO whose writer comes later give the bytes the files give, two of them in one run too. A
// device that never ends is still refused at once.
TEST(CliPipelines, PipesAsInputsAreReadLikeStandardInput) {
  TempFolder folder;
  PutInputs(folder);
  const std::pair<std::string, std::string> cases[] = {
      {"\"$CLI\" convert <(cat in.wav) p.wav", "\"$CLI\" convert in.wav f.wav"},
      {"\"$CLI\" convert /dev/fd/3 p.wav 3< <(cat st.flac)", "\"$CLI\" convert st.flac f.wav"},
      {"\"$CLI\" gate <(cat in.wav) <(cat level.wav) p.wav", "\"$CLI\" gate in.wav level.wav f.wav"},
      {"\"$CLI\" sequence <(cat in.wav) <(cat in.wav) p.wav >/dev/null", "\"$CLI\" sequence in.wav in.wav f.wav >/dev/null"},
      {"rm -f fifo && mkfifo fifo && { (sleep 0.2; cat st.wav > fifo) & \"$CLI\" convert fifo p.wav; }",
       "\"$CLI\" convert st.wav f.wav"},
  };
  for (const auto& [piped, onFiles] : cases) {
    SCOPED_TRACE(piped);
    const auto fromPipes = RunShell(piped, folder.path.string(), kCli);
    EXPECT_EQ(fromPipes.status, 0) << fromPipes.err;
    EXPECT_EQ(fromPipes.err, "");
    ASSERT_EQ(RunShell(onFiles, folder.path.string(), kCli).status, 0);
    EXPECT_EQ(folder.Get("p.wav"), folder.Get("f.wav"));
  }
  const auto zero = RunShell("timeout 10 \"$CLI\" convert /dev/zero z.wav", folder.path.string(), kCli);
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err, "Beatloom: Cannot open '/dev/zero': it is not a regular file\n");
  EXPECT_FALSE(folder.Has("z.wav"));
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

// Sound is never written to a terminal: the run is refused, naming the ways to send it elsewhere,
// and the terminal gets nothing. The same run into a pipe writes the file.
TEST(CliPipelines, SoundIsNotWrittenToATerminal) {
  TempFolder folder;
  PutInputs(folder);
  // The command's standard output is a pseudo-terminal; what reached it is counted.
  const std::string onTerminal = R"(python3 -c '
import os, pty, subprocess, sys
main, side = pty.openpty()
run = subprocess.run(sys.argv[1:], stdout=side, stderr=subprocess.PIPE)
os.close(side)
os.set_blocking(main, False)
try:
    got = len(os.read(main, 1 << 16))
except (BlockingIOError, OSError):
    got = 0
sys.stderr.write(run.stderr.decode())
print(run.returncode, got)
' )";
  for (const std::string command : {"convert in.wav -", "rhythm \"$BEAT\" - --tempo 90", "convert in.wav - --dry-run"}) {
    SCOPED_TRACE(command);
    const auto result = RunShell(onTerminal + "\"$CLI\" " + command, folder.path.string(),
                                 {{"CLI", BEATLOOM_CLI}, {"BEAT", std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav"}});
    EXPECT_EQ(result.out, "1 0\n");
    EXPECT_NE(result.err.find("Beatloom: Cannot write '-': standard output is a terminal; send the sound to a file "
                              "with '> file' or to a program with '| program'\n"),
              std::string::npos)
        << result.err;
  }
  EXPECT_EQ(RunShell("\"$CLI\" convert in.wav - | cat > piped.wav", folder.path.string(), kCli).status, 0);
  EXPECT_EQ(folder.Get("piped.wav").size(), 44u + 11025u * 4);
}

}  // namespace
}  // namespace beatloom::test
