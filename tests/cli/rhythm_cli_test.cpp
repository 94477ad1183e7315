#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "support/run_cli.h"
#include "support/sox_reader.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// The beat lies outside the temporary folders, so it never counts among their entries. It is 13230
// frames at 44100 per second, or 0.3 s, which gives the 200.0 BPM the command prints: 60 / 0.3.
const std::string kBeat = std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav";

TEST(CliRhythm, PingPongStereoOfTheExampleBeatIsReadBySox) {
  TempFolder folder;
  // The five tempos fit 60 + 60 * sin(k * pi / 5) for k = 0 to 4: k = 1 gives 95.27, and 44100 *
  // 60 / 95.27 is 27774 frames. Even the shortest interval, 22603 frames, is longer than the beat,
  // so no beat is cut.
  auto result = RunCli({"rhythm", kBeat, "out.wav", "--tempo-shape", "sine", "--min-tempo", "60", "--max-tempo", "120",
                        "--output", "stereo", "--pan", "ping-pong-left", "--amp-shape", "triangular"},
                       folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "200.0 is maximum BPM without truncation.\nFile created.\n");
  EXPECT_EQ(result.err, "");
  // Beats at 60, 95.27, 117.06, 117.06 and 95.27 per minute: 44100 + 27774 + 22603 + 22603 +
  // 27774 frames.
  EXPECT_EQ(SoxiOf(folder.path / "out.wav"), "2 44100 144854");
}

// --tempo MIN:MAX alone is an accelerating rhythm: the linear increase between its ends, the
// same file as the shape and both ends named, not five beats back to back (5 x 13230 frames).
TEST(CliRhythm, ATempoRangeAloneAccelerates) {
  TempFolder folder;
  ASSERT_EQ(RunCli({"rhythm", kBeat, "range.wav", "--tempo", "60:120"}, folder.path.string()).status, 0);
  ASSERT_EQ(RunCli({"rhythm", kBeat, "named.wav", "--tempo-shape", "increase-linear", "--min-tempo", "60",
                    "--max-tempo", "120"},
                   folder.path.string())
                .status,
            0);
  EXPECT_EQ(SoxiOf(folder.path / "range.wav"), "1 44100 164412");
  EXPECT_EQ(folder.Get("range.wav"), folder.Get("named.wav"));
}

// 64-bit FNV-1a: the byte is mixed in before the multiplication, and the unsigned product wraps
// modulo 2^64. Swapping the two steps would change every expected hash below.
std::uint64_t Fnv1a(const Bytes& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

// Whole files, byte for byte: every shape's arithmetic, evaluated in its written order, gives the
// same bytes on every machine and at every optimisation level.
TEST(CliRhythm, OutputBytesAreReproducible) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::tuple<std::string, std::size_t, std::uint64_t>> files;
  };
  // The sizes follow from the frame counts: a.wav holds 144854 stereo frames of 4 bytes after a
  // 44-byte header, 579460 bytes. A deliberate change to a shape or pan means new hashes here.
  const Case cases[] = {
      {{"a.wav", "--tempo-shape", "sine", "--min-tempo", "60", "--max-tempo", "120", "--output", "stereo", "--pan",
        "ping-pong-left", "--amp-shape", "triangular"},
       {{"a.wav", 579460, 0x979ebd47a23d6a99u}}},
      {{"b.wav", "--output", "two-mono", "--pan", "scan-center", "--pan-seconds", "0.05", "--tempo-shape",
        "decrease-exp", "--min-tempo", "40", "--max-tempo", "150", "--amp-shape", "increase-exp", "--amp-min", "0",
        "--amp-max", "2"},
       {{"b.wav", 320676, 0x3b9b161943ce979au}, {"b2.wav", 320676, 0xb4ad6743e87c1162u}}},
      {{"c.wav", "--tempo-shape", "cosine", "--min-tempo", "50", "--max-tempo", "180", "--amp-shape", "cosine"},
       {{"c.wav", 277368, 0x8d19205b1929cb89u}}},
      {{"d.wav", "--output", "stereo", "--pan", "right-to-left", "--tempo-shape", "triangular", "--min-tempo", "70",
        "--max-tempo", "160", "--amp-shape", "decrease-linear", "--amp-max", "1.5"},
       {{"d.wav", 576672, 0xd9516ba51ed55cfu}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = {"rhythm", kBeat};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // An assertion rather than an expectation: after a failed run there would be no files to read.
    ASSERT_EQ(RunCli(args, folder.path.string()).status, 0);
    for (const auto& [name, size, hash] : c.files) {
      const Bytes written = folder.Get(name);
      EXPECT_EQ(written.size(), size) << name;
      EXPECT_EQ(Fnv1a(written), hash) << name;
    }
  }
}

TEST(CliRhythm, EveryOutputKindIsReadBySox) {
  TempFolder folder;
  std::vector<std::int16_t> frames(2 * 4100);
  // The unsigned arithmetic wraps below zero and the cast brings it back: i = 0 gives -7000, i =
  // 49 gives 7700, so every sample fits 16 bits.
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<std::int16_t>((i % 50) * 300 - 7000);
  folder.Put("stereo-beat.wav", Wav(2, 22050, frames));
  folder.Put("st2.wav", Wav(2, 22050, frames));
  // A chunk before the data: read through its canonical equivalent, written canonical.
  Bytes chunked = Wav(1, 22050, std::vector<std::int16_t>(frames.begin(), frames.begin() + 4100));
  const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  // Byte 36 is where the 12-byte RIFF header and the 24-byte format chunk end. The inserted chunk
  // takes 12 bytes, 8 of header and 4 of content, so the RIFF size grows by the same 12.
  chunked.insert(chunked.begin() + 36, list.begin(), list.end());
  PutLe32(chunked, 4, Le32(chunked, 4) + 12);
  folder.Put("chunked.wav", chunked);

  // Constant tempo: five beats back to back, as long as 5 x the beat's frames.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> outputs;
  };
  // An empty summary means that the frame count is not fixed here but worked out from the file's
  // own header. Without --second, the second mono file is named after the first with a 2 before
  // the extension.
  const Case cases[] = {
      {{"rhythm", kBeat, "mono.wav"}, {{"mono.wav", "1 44100 66150"}}},
      {{"rhythm", kBeat, "stereo.wav", "--output", "stereo"}, {{"stereo.wav", "2 44100 66150"}}},
      {{"rhythm", kBeat, "left.wav", "--output", "two-mono", "--pan", "scan-center", "--pan-seconds", "0.01"},
       {{"left.wav", "1 44100 66150"}, {"left2.wav", "1 44100 66150"}}},
      {{"rhythm", kBeat, "a.wav", "--output", "two-mono", "--second", "b.wav"},
       {{"a.wav", "1 44100 66150"}, {"b.wav", "1 44100 66150"}}},
      {{"rhythm", "stereo-beat.wav", "from-stereo.wav", "--tempo-shape", "triangular"}, {{"from-stereo.wav", ""}}},
      // A stereo beat writes one file, so the second name, the beat's own, is no conflict.
      {{"rhythm", "st2.wav", "st.wav", "--output", "two-mono"}, {{"st.wav", ""}, {"st2.wav", "2 22050 4100"}}},
      {{"rhythm", "chunked.wav", "from-chunked.wav", "--tempo-shape", "increase-linear"}, {{"from-chunked.wav", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2]);
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, 0) << result.err;
    for (const auto& [name, soxi] : c.outputs) {
      const Bytes written = folder.Get(name);
      // More than a bare header is required, which also keeps the reads at bytes 4, 22 and 40
      // inside the file.
      ASSERT_GT(written.size(), 44u);
      const std::uint32_t dataSize = Le32(written, 40);
      EXPECT_EQ(dataSize, written.size() - 44);
      EXPECT_EQ(Le32(written, 4), dataSize + 36);
      const int channels = written[22];
      // Samples are 16-bit, so a frame takes 2 bytes per channel. SoX must then arrive at the same
      // frame count as the header's data size.
      const std::string expected = soxi.empty() ? std::to_string(channels) + " 22050 " +
                                                      std::to_string(dataSize / (2 * channels))
                                                : soxi;
      EXPECT_EQ(SoxiOf(folder.path / name), expected);
    }
  }
  EXPECT_EQ(folder.Get("from-stereo.wav")[22], 2);
  const Bytes fromChunked = folder.Get("from-chunked.wav");
  EXPECT_EQ(std::string(fromChunked.begin() + 36, fromChunked.begin() + 40), "data");
}

TEST(CliRhythm, NumbersGoThroughTheFormsOwnExchange) {
  TempFolder folder;
  auto result = RunCli({"rhythm", kBeat, "out.wav", "--min-tempo", "abc"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Beatloom: --min-tempo 'abc': Please enter a number.\n");
  EXPECT_FALSE(folder.Has("out.wav"));

  // Each tempo is acceptable alone; only the pair is wrong, so the message names both options.
  result = RunCli({"rhythm", kBeat, "out.wav", "--min-tempo", "130", "--max-tempo", "120"}, folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Beatloom: --min-tempo '130' and --max-tempo '120': Please enter tempos above 0, the minimum not above "
            "the maximum.\n");
  EXPECT_FALSE(folder.Has("out.wav"));

  // 9 is the first value below the accepted range, so this pins its lower bound.
  result = RunCli({"rhythm", kBeat, "out.wav", "--output", "stereo", "--pan", "scan-left", "--pan-samples", "9"},
                  folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Beatloom: --pan-samples '9': Please enter an integer between 10 and 2147483647.\n");
  EXPECT_FALSE(folder.Has("out.wav"));
}

// A minimum amplitude above the maximum is an answer the window program's form takes: the command
// line writes the same run, louder at the start than at the end, and says why.
TEST(CliRhythm, AMinimumAmplitudeAboveTheMaximumTurnsTheIncreaseAround) {
  TempFolder folder;
  auto result = RunCli({"rhythm", kBeat, "out.wav", "--amp-shape", "increase-linear", "--amp-min", "0.9", "--amp-max",
                        "0.2"},
                       folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "Beatloom: --amp-min '0.9' and --amp-max '0.2': the minimum is above the maximum: the increasing shapes "
            "decrease, and the decreasing ones increase.\n");
  const auto values = Values(folder.Get("out.wav"));
  ASSERT_EQ(values.size() % 5, 0u);
  const std::size_t beat = values.size() / 5;
  auto peak = [&](std::size_t n) {
    int most = 0;
    for (std::size_t i = n * beat; i < (n + 1) * beat; ++i) most = std::max(most, std::abs(int(values[i])));
    return most;
  };
  EXPECT_GT(peak(0), 2 * peak(4));
}

// The rhythm reads two seconds of its beat at most, and says so of a longer one.
TEST(CliRhythm, ABeatLongerThanTwoSecondsIsSaidToBeCut) {
  if (!SoxiInstalled()) GTEST_SKIP() << "sox is needed";
  TempFolder folder;
  ASSERT_EQ(std::system(("cd '" + folder.path.string() +
                         "' && sox -n -r 22050 -c 1 -b 16 long.wav synth 5 sine 440 && "
                         "sox -n -r 22050 -c 1 -b 16 short.wav synth 1.5 sine 440")
                            .c_str()),
            0);
  auto result = RunCli({"rhythm", "long.wav", "out.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Beatloom: 'long.wav' is 5.0 s; the rhythm uses its first 2.0 s.\n");
  EXPECT_EQ(SoxiOf(folder.path / "out.wav"), "1 22050 220500");
  result = RunCli({"rhythm", "short.wav", "out.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

TEST(CliRhythm, QuitWritesNothingAndLeavesAnExistingOutputAsItWas) {
  TempFolder folder;
  auto result = RunCli({"rhythm", kBeat, "out.wav", "--quit"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  // The BPM line is printed even when quitting; only the line about the created file is absent.
  EXPECT_EQ(result.out, "200.0 is maximum BPM without truncation.\n");
  EXPECT_FALSE(folder.Has("out.wav"));

  // Three bytes are no sound file, so a rewrite of any kind would show.
  folder.Put("out.wav", Bytes{1, 2, 3});
  result = RunCli({"rhythm", kBeat, "out.wav", "--quit"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(folder.Get("out.wav"), (Bytes{1, 2, 3}));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(CliRhythm, UnknownChoicesAreUsageErrors) {
  TempFolder folder;
  EXPECT_EQ(RunCli({"rhythm", kBeat, "out.wav", "--tempo-shape", "wobbly"}, folder.path.string()).status, 2);
  EXPECT_EQ(RunCli({"rhythm", kBeat, "out.wav", "--pan", "middle"}, folder.path.string()).status, 2);
  EXPECT_FALSE(folder.Has("out.wav"));
}

}  // namespace
}  // namespace beatloom::test
