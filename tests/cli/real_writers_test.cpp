// Files as other programs write them, through every command: each output is read back by sox
// without a warning and by libsndfile, with the layout and length it must have; for 16-bit inputs
// the output is byte for byte that of the same run on the canonical file sox makes of the input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

constexpr long kRate = 22050;
constexpr long kFrames = kRate / 2;  // half a second

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` in `folder` through the shell; true when it succeeded.
bool Shell(const TempFolder& folder, const std::string& command) {
  return std::system(("cd '" + folder.path.string() + "' && " + command).c_str()) == 0;
}

struct Writer {
  const char* name;  // the file it writes, in the test's folder
  const char* program;
  std::string command;
  int channels;
  bool sixteenBit;
};

const std::string kFfmpeg = "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=0.5:sample_rate=22050 ";
const std::string kSox = "sox -n -r 22050 ";

const Writer kWriters[] = {
    {"ffmpeg.wav", "ffmpeg", kFfmpeg + "-ac 1 -c:a pcm_s16le ffmpeg.wav", 1, true},
    {"bext.wav", "ffmpeg", kFfmpeg + "-ac 2 -c:a pcm_s16le -write_bext 1 bext.wav", 2, true},
    {"piped.wav", "ffmpeg", kFfmpeg + "-ac 1 -c:a pcm_s16le -f wav pipe:1 | cat > piped.wav", 1, true},
    {"ffmpeg24.wav", "ffmpeg", kFfmpeg + "-ac 2 -c:a pcm_s24le ffmpeg24.wav", 2, false},
    {"sox24.wav", "sox", kSox + "-c 2 -b 24 sox24.wav synth 0.5 sine 440", 2, false},
    {"float.wav", "sox", kSox + "-c 1 -e floating-point -b 32 float.wav synth 0.5 sine 440", 1, false},
    {"eight.wav", "sox", kSox + "-c 1 -e unsigned -b 8 eight.wav synth 0.5 sine 440", 1, false},
    {"sox.flac", "sox", kSox + "-c 1 -b 16 sox.flac synth 0.5 sine 440", 1, true},
    {"sox.aiff", "sox", kSox + "-c 2 -b 16 sox.aiff synth 0.5 sine 440", 2, true},
};

struct Command {
  const char* name;
  // The command line for an input and an output; none where the command does not take the input.
  std::function<std::vector<std::string>(const Writer&, const std::string& in, const std::string& out)> args;
  // Channels and frames of the output for an input of `channels`.
  std::function<std::pair<int, long>(int channels)> expected;
};

const Command kCommands[] = {
    {"convert", [](const Writer&, auto in, auto out) { return std::vector<std::string>{"convert", in, out}; },
     [](int channels) { return std::pair{3 - channels, kFrames}; }},
    {"sequence", [](const Writer&, auto in, auto out) { return std::vector<std::string>{"sequence", in, in, out}; },
     [](int channels) { return std::pair{channels, 2 * kFrames}; }},
    {"rhythm", [](const Writer&, auto in, auto out) { return std::vector<std::string>{"rhythm", in, out}; },
     [](int channels) { return std::pair{channels, 5 * kFrames}; }},
    {"gate",
     [](const Writer& w, auto in, auto out) {
       return w.channels == 1 ? std::vector<std::string>{"gate", in, in, out, "--envelope", "square"}
                              : std::vector<std::string>{};
     },
     [](int) { return std::pair{1, kFrames}; }},
};

// What sox prints while reading the whole file, warnings included.
std::string SoxWarnings(const TempFolder& folder, const std::string& name) {
  const std::string log = name + ".sox";
  Shell(folder, "sox -V2 '" + name + "' -n 2> '" + log + "'");
  const Bytes text = folder.Get(log);
  return std::string(text.begin(), text.end());
}

TEST(RealWriters, EveryCommandReadsWhatTheyWriteAndWritesWhatEveryoneReads) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is not installed: no file of another writer to read";
  TempFolder folder;
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    if (!Installed(writer.program)) {
      std::fprintf(stderr, "%s is not installed: %s not tried\n", writer.program, writer.name);
      continue;
    }
    ASSERT_TRUE(Shell(folder, writer.command));
    const std::string canonical = std::string("canonical-") + writer.name + ".wav";
    if (writer.sixteenBit) {
      ASSERT_TRUE(Shell(folder, "sox '" + std::string(writer.name) + "' -b 16 '" + canonical + "'"));
    }

    for (const Command& command : kCommands) {
      SCOPED_TRACE(command.name);
      const std::string out = std::string(command.name) + "-" + writer.name + ".wav";
      const auto args = command.args(writer, writer.name, out);
      if (args.empty()) continue;
      const CliResult result = RunCli(args, folder.path.string());
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(SoxWarnings(folder, out), "");

      SF_INFO info{};
      SNDFILE* file = sf_open((folder.path / out).c_str(), SFM_READ, &info);
      ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
      sf_close(file);
      const auto [channels, frames] = command.expected(writer.channels);
      EXPECT_EQ(info.channels, channels);
      EXPECT_EQ(info.samplerate, kRate);
      EXPECT_EQ(info.frames, frames);
      EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

      if (writer.sixteenBit) {
        const std::string reference = std::string("reference-") + out;
        ASSERT_EQ(RunCli(command.args(writer, canonical, reference), folder.path.string()).status, 0);
        EXPECT_TRUE(folder.Get(out) == folder.Get(reference)) << "not the run on " << canonical;
      }
    }
  }
}

// Refused before anything is written, with the file and the reason.
TEST(RealWriters, FilesTheCommandsCannotTakeAreRefusedByName) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is not installed";
  TempFolder folder;
  ASSERT_TRUE(Shell(folder, kSox + "-c 6 -b 16 six.wav synth 0.1 sine 440"));
  ASSERT_TRUE(Shell(folder, kSox + "-c 1 -b 16 mono.wav synth 0.1 sine 440"));
  ASSERT_TRUE(Shell(folder, kSox + "-c 2 -b 16 stereo.wav synth 0.1 sine 440"));
  folder.Put("notes.wav", Bytes(300, 'x'));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "notes.wav", "out.wav"}, "Beatloom: Cannot read 'notes.wav': Format not recognised\n"},
      {{"rhythm", "six.wav", "out.wav"},
       "Beatloom: Cannot read 'six.wav': it has 6 channels; Beatloom reads mono and stereo files\n"},
      {{"sequence", "mono.wav", "stereo.wav", "out.wav"},
       "Beatloom: Cannot join 'stereo.wav': it is stereo and 'mono.wav' is mono\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CliResult result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_FALSE(folder.Has("out.wav"));
  }
}

}  // namespace
}  // namespace beatloom::test
