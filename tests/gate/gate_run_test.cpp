#include "gate/gate_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "wav/wav_header.h"
#include "read/decoded_blocks.h"
#include "gate/envelope.h"
#include "gate/frames.h"
#include "host/scripted_host.h"
#include "program/process.h"
#include "support/counting_files.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using Dlg = CGateParamsDlg;
using test::Bytes;
using test::Header;
using test::Le32;
using test::Values;
using test::Wav;
using Samples = std::vector<std::int16_t>;

const double kPi = std::acos(-1.0);

constexpr std::uint32_t kRate = 22050;
constexpr int kSquare = Dlg::kEnvelopeButtons[0];
constexpr int kTriangular = Dlg::kEnvelopeButtons[1];
constexpr int kReverseSawtooth = Dlg::kEnvelopeButtons[3];
constexpr int kSine = Dlg::kEnvelopeButtons[4];

Samples Constant(std::size_t count, std::int16_t value) { return Samples(count, value); }

// Windows of 1000 frames, loud and silent in turn from a loud first one, over a dependent signal
// whose sign changes every frame: after the first opening (completed at frame 2) the gate changes
// state at every window and completes it one frame later.
struct Alternating {
  explicit Alternating(std::size_t frames) : independent(frames), dependent(frames) {
    for (std::size_t i = 0; i < frames; ++i) {
      independent[i] = (i / 1000) % 2 == 0 ? 20000 : 0;
      dependent[i] = i % 2 == 0 ? 1000 : -1000;
    }
  }
  Samples independent, dependent;
};

struct GateRun : ::testing::Test {
  GateRun() { process.shared.SetConstants(); }

  // The user types the three names and makes the choices of `more`, then presses OK.
  Outcome Gate(std::vector<FormAction> more = {}, const std::string& output = "out.wav") {
    std::vector<FormAction> actions = {A::Type(Dlg::kIndependentEdit, "ind.wav"),
                                       A::Type(Dlg::kDependentEdit, "dep.wav"),
                                       A::Type(Dlg::kOutputEdit, output)};
    actions.insert(actions.end(), more.begin(), more.end());
    host.Script<CGateParamsDlg>(std::move(actions));
    return Run();
  }
  Outcome Run() {
    auto context = process.Context(host);
    return OnGate(context, process.gate);
  }
  void Inputs(const Samples& independent, const Samples& dependent, std::uint32_t dependentRate = kRate) {
    files.Put("ind.wav", Wav(1, kRate, independent));
    files.Put("dep.wav", Wav(1, dependentRate, dependent));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& t : host.Texts())
      texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    return texts;
  }

  MemoryFileSystem files;
  Process process{files};
  ScriptedHost host;
};

const std::string kProcessing = "50,50 Processing. Please wait...";
const std::string kFinished = "50,50 Process finished.               ";
const std::string kCancelled = "50,50 Process Cancelled.          ";

// The look at both inputs' channels before the run takes their headers only: a FLAC is not
// decoded to its end for it. The inputs are larger than the reader's read-ahead.
TEST(GateInput, TheChannelCheckDoesNotDecodeTheInputs) {
  test::TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 44100 -c 1 -b 16 ind.flac synth 40 whitenoise gain -6 && cp ind.flac dep.flac",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem disk;
  test::CountingFiles files(disk);
  Process process{files};
  process.shared.SetConstants();
  ScriptedHost host;
  host.Script<CGateParamsDlg>({A::Type(Dlg::kIndependentEdit, folder / "ind.flac"),
                               A::Type(Dlg::kDependentEdit, folder / "dep.flac"),
                               A::Type(Dlg::kOutputEdit, folder / "out.wav"), A::Check(kSquare)});
  auto context = process.Context(host);
  ASSERT_EQ(OnGate(context, process.gate), Outcome::Written);
  const auto inputs = std::filesystem::file_size(folder.path / "ind.flac") + std::filesystem::file_size(folder.path / "dep.flac");
  // Each input decoded once, by the run, and a little more for the headers.
  EXPECT_LT(files.bytesRead.load(), inputs * 3 / 2);
}

// A shaped gate reads the dependent twice, and the stereo layout the independent too: each FLAC
// input is still decoded once, its blocks kept in memory or, with the process's budget all but
// taken, written to the decoded copy and read from there; the output is the same either way.
TEST(GateInput, EachCompressedInputIsDecodedOnce_WhetherItsBlocksAreKeptOrCopied) {
  test::TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 44100 -b 16 -c 1 ind.flac synth 60 whitenoise synth 60 square amod 0.5 &&"
      " sox -n -r 44100 -b 16 -c 1 dep.flac synth 60 whitenoise gain -6",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  const auto inputs = std::filesystem::file_size(folder.path / "ind.flac") + std::filesystem::file_size(folder.path / "dep.flac");
  std::vector<test::Bytes> outputs;
  for (const bool budgetTaken : {false, true}) {
    SCOPED_TRACE(budgetTaken ? "budget taken" : "budget free");
    // Room for a few blocks of the first input, none of the second. Each input is read once, and
    // a little more for the headers.
    constexpr std::uint64_t kRoom = 300000;
    DecodedBlocks taking(1, DecodedBlocks::kBudgetBytes);
    std::vector<short> taken(budgetTaken ? (DecodedBlocks::kBudgetBytes - kRoom) / sizeof(short) : 0);
    if (budgetTaken) {
      ASSERT_TRUE(taking.Keep(0, taken));
    }
    DiskFileSystem disk;
    test::CountingFiles files(disk);
    Process process{files};
    process.shared.SetConstants();
    ScriptedHost host;
    host.Script<CGateParamsDlg>({A::Type(Dlg::kIndependentEdit, folder / "ind.flac"),
                                 A::Type(Dlg::kDependentEdit, folder / "dep.flac"),
                                 A::Type(Dlg::kOutputEdit, folder / "out.wav"), A::Check(kSine),
                                 A::Check(Dlg::kCombineForStereo)});
    host.Script<CStereoOutputDlg>({A::Check(CStereoOutputDlg::kLayoutButtons[0])});
    auto context = process.Context(host);
    ASSERT_EQ(OnGate(context, process.gate), Outcome::Written);
    EXPECT_LT(files.bytesRead.load(), inputs * 3 / 2);
    outputs.push_back(folder.Get("out.wav"));
    ASSERT_GT(outputs.back().size(), 44u + 44100 * 4 * 20);
  }
  EXPECT_TRUE(outputs[0] == outputs[1]);
}

TEST_F(GateRun, SquareProcessesTheFramesOfTheShorterInput) {
  // 300 loud independent frames open the gate at frame 1; the dependent holds 500.
  Samples dependent(500);
  for (std::size_t i = 0; i < dependent.size(); ++i) dependent[i] = static_cast<std::int16_t>(i % 2 ? -i : i);
  Inputs(Constant(300, 9000), dependent);
  ASSERT_EQ(Gate({A::Check(kSquare)}), Outcome::Written);

  Samples gated(dependent.begin(), dependent.begin() + 300);
  gated[0] = 0;  // the frame at which the gate opens
  Bytes expected = Wav(1, kRate, gated);
  EXPECT_EQ(files.Get("out.wav"), expected);
  EXPECT_EQ(expected.size(), 644u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kProcessing, kFinished, "50,90 636 bytes in file."}));
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{122}));
}

TEST_F(GateRun, StereoPutsTheLayoutsSamplesInEachFrame) {
  Samples dependent(500, 0);
  dependent[1] = -4;
  dependent[2] = 6;
  Inputs(Constant(300, 9000), dependent);
  struct Case {
    int layoutButton;
    std::vector<std::int16_t> firstFrames;  // frames 1 to 3
  };
  // The Square result takes the processed sample's place; the integrator is the level, 9000.
  const Case cases[] = {
      {CStereoOutputDlg::kLayoutButtons[0], {0, 9000, -4, 9000, 6, 9000}},
      {CStereoOutputDlg::kLayoutButtons[1], {9000, 9000, 9000, 9000, 9000, 9000}},
      {CStereoOutputDlg::kLayoutButtons[2], {0, 9000, -4, 9000, 6, 9000}},
  };
  for (const auto& c : cases) {
    host.Script<CStereoOutputDlg>({A::Check(c.layoutButton)});
    ASSERT_EQ(Gate({A::Check(kSquare), A::Check(Dlg::kCombineForStereo)}), Outcome::Written);
    const Bytes out = files.Get("out.wav");
    ASSERT_EQ(out.size(), 44u + 1200u);
    EXPECT_EQ(Le32(out, 4), 1236u);
    EXPECT_EQ(Le32(out, 40), 1200u);
    EXPECT_EQ(out[22], 2);
    EXPECT_EQ(Le32(out, 28), kRate * 4);
    EXPECT_EQ(out[32], 4);
    const auto values = Values(out);
    EXPECT_EQ(Samples(values.begin(), values.begin() + 6), c.firstFrames);
  }
  EXPECT_EQ(host.Texts().back().text, "1236 bytes in file.");
}

TEST_F(GateRun, ShapesTheOpenStretchBetweenTwoTransitions) {
  // Open at frame 1, completed at frame 5; closed at frame 2000, completed at frame 2005.
  Samples independent(2010, 0), dependent(2010, 100);
  independent[0] = 20000;
  dependent[4] = -100;
  dependent[2004] = -100;
  Inputs(independent, dependent);
  ASSERT_EQ(Gate({A::Check(kReverseSawtooth)}), Outcome::Written);
  // Segments: frames 1..6, 7..2006 (active, n = 2000), 2007..2010.
  const auto out = Values(files.Get("out.wav"));
  ASSERT_EQ(out.size(), 2010u);
  EXPECT_EQ(Samples(out.begin(), out.begin() + 7), Samples(7, 0));  // w = 1 gives 0.05
  EXPECT_EQ(out[7], 0);                                             // 0.1
  EXPECT_EQ(out[26], 1);                                            // w = 21
  EXPECT_EQ(out[2004], -99);                                        // w = 1999, x = -100
  EXPECT_EQ(out[2005], 100);                                        // w = 2000
  EXPECT_EQ(Samples(out.begin() + 2006, out.end()), Samples(4, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kProcessing, kFinished, "50,90 4056 bytes in file.",
                                               "50,70 3 transitions occurred."}));

  // Reverse Gate shapes segments 1 and 3 instead.
  ASSERT_EQ(Gate({A::Check(kReverseSawtooth), A::Check(Dlg::kReverseGateCheck)}), Outcome::Written);
  const auto reversed = Values(files.Get("out.wav"));
  EXPECT_EQ(Samples(reversed.begin(), reversed.begin() + 6), (Samples{16, 33, 50, 66, -83, 100}));  // frame 5 holds -100
  EXPECT_EQ(Samples(reversed.begin() + 6, reversed.begin() + 2006), Samples(2000, 0));
  EXPECT_EQ(Samples(reversed.begin() + 2006, reversed.end()), (Samples{25, 50, 75, 100}));
}

TEST_F(GateRun, NoTransitionLeavesAHeaderOnlyFileThatCountsTheFrames) {
  // The level never rises above 32750.
  Inputs(Constant(300, 32767), Constant(300, 5));
  ASSERT_EQ(Gate({A::Type(Dlg::kThresholdEdit, "32750"), A::Check(kTriangular)}), Outcome::Written);
  Bytes expected = Header(1, kRate, 600);
  EXPECT_EQ(files.Get("out.wav"), expected);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{122, 109}));
  EXPECT_EQ(host.Notices(), (std::vector<std::string>{"Incomplete File Read: "}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kProcessing, kFinished, "50,90 636 bytes in file.",
                                               "50,70 1 transitions occurred."}));
}

TEST_F(GateRun, HeaderOnlyInputs) {
  Inputs({}, {});
  ASSERT_EQ(Gate({A::Check(kSquare)}), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Header(1, kRate, 0));
  EXPECT_EQ(host.Texts().back().text, "36 bytes in file.");

  ASSERT_EQ(Gate({A::Check(kSine)}), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Header(1, kRate, 0));
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{122, 122, 109}));
  EXPECT_EQ(host.Texts().back().text, "1 transitions occurred.");
}

TEST_F(GateRun, DifferentRatesAbortAndLeaveAnExistingOutputAlone) {
  Inputs(Constant(300, 9000), Constant(300, 9), 44100);
  files.Put("out.wav", Bytes{1, 2, 3});
  EXPECT_EQ(Gate({A::Check(Dlg::kPlayBackCheck)}), Outcome::NotWritten);
  EXPECT_EQ(files.Get("out.wav"), (Bytes{1, 2, 3}));
  EXPECT_TRUE(host.Played().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{kProcessing, "50,50 Sample rates are different. Program aborted."}));
}

TEST_F(GateRun, EndsAsCancelledWithoutWriting) {
  struct Case {
    const char* name;
    Bytes independent;
    std::vector<FormAction> actions;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"a stereo input", Wav(2, kRate, {1, 2, 3, 4}), {}, {122, 126}},
      {"threshold 32760", Wav(1, kRate, {1, 2}), {A::Type(Dlg::kThresholdEdit, "32760")}, {122}},
      {"Cancel", Wav(1, kRate, {1, 2}), {A::Press(kIdCancel)}, {122}},
      {"Esc, stereo chosen", Wav(1, kRate, {1, 2}), {A::Check(Dlg::kCombineForStereo), A::Escape()}, {122}},
  };
  for (const auto& c : cases) {
    host = ScriptedHost();
    files.Put("ind.wav", c.independent);
    files.Put("dep.wav", Wav(1, kRate, {5, 6}));
    EXPECT_EQ(Gate(c.actions), Outcome::NotWritten) << c.name;
    EXPECT_FALSE(files.Exists("out.wav")) << c.name;
    EXPECT_EQ(host.ShownIds(), c.shown) << c.name;
    EXPECT_EQ(Texts(), (std::vector<std::string>{kCancelled})) << c.name;
  }
}

TEST_F(GateRun, CancelThenOk) {
  Inputs(Constant(300, 9000), Constant(300, 7));
  EXPECT_EQ(Gate({A::Press(kIdCancel)}), Outcome::NotWritten);
  EXPECT_TRUE(process.gate.gateCancelled);
  EXPECT_EQ(Gate({A::Check(kSquare), A::Check(Dlg::kPlayBackCheck)}), Outcome::Written);
  EXPECT_FALSE(process.gate.gateCancelled);
  EXPECT_EQ(host.Texts().back().text, "636 bytes in file.");
  EXPECT_EQ(host.Played(), (std::vector<std::string>{"out.wav"}));
}

TEST_F(GateRun, FileThatCannotBeOpenedIsNamed) {
  files.Put("ind.wav", Wav(1, kRate, {1, 2}));
  EXPECT_EQ(Gate(), Outcome::NotWritten);
  ASSERT_EQ(host.Notices().size(), 1u);
  EXPECT_NE(host.Notices()[0].find("dep.wav"), std::string::npos) << host.Notices()[0];
  EXPECT_EQ(Texts(), (std::vector<std::string>{kCancelled}));

  // A file too short for its header.
  host = ScriptedHost();
  files.Put("dep.wav", Bytes(20, 0));
  EXPECT_EQ(Gate(), Outcome::NotWritten);
  ASSERT_EQ(host.Notices().size(), 1u);
  EXPECT_NE(host.Notices()[0].find("dep.wav"), std::string::npos) << host.Notices()[0];
  EXPECT_FALSE(files.Exists("out.wav"));
}

TEST_F(GateRun, OutputThatCannotBeWrittenLeavesNothing) {
  Inputs(Constant(30000, 9000), Constant(30000, 7));
  files.Put("out.wav", Bytes{1, 2, 3});
  files.FailWritesAfter(1000);
  EXPECT_EQ(Gate({A::Check(kSquare)}), Outcome::NotWritten);
  EXPECT_EQ(files.Get("out.wav"), (Bytes{1, 2, 3}));
  ASSERT_EQ(host.Notices().size(), 1u);
  EXPECT_NE(host.Notices()[0].find("out.wav"), std::string::npos) << host.Notices()[0];
  EXPECT_EQ(Texts(), (std::vector<std::string>{kProcessing}));
}

TEST_F(GateRun, RecordsMoreTransitionsThanTheOldTableHeld) {
  const Alternating input(3400 * 1000);
  Inputs(input.independent, input.dependent);
  ASSERT_EQ(Gate({A::Check(kReverseSawtooth)}), Outcome::Written);
  // Transitions at frame 2 and at 1000q + 1 for q = 2 .. 3399.
  EXPECT_EQ(host.Texts().back().text, "3400 transitions occurred.");
  const auto out = Values(files.Get("out.wav"));
  ASSERT_EQ(out.size(), input.dependent.size());
  // The last open segment, 3398, is frames 3397003 .. 3398002: from the gain 1/1000 up to 1.
  const double k = static_cast<float>(1.0 / 1000);
  EXPECT_EQ(out[3397001], 0);
  EXPECT_EQ(out[3397002], static_cast<std::int16_t>(1000.0 * 1 * k));
  EXPECT_EQ(out[3398001], static_cast<std::int16_t>(-1000.0 * 1000 * k));
  EXPECT_EQ(out[3398002], 0);
}

TEST_F(GateRun, TransitionOnTheLastFrameClipsTheSegments) {
  // Transitions at frames 2 and 2001, the last frame.
  const Alternating input(2001);
  Inputs(input.independent, input.dependent);
  ASSERT_EQ(Gate({A::Check(kReverseSawtooth)}), Outcome::Written);
  EXPECT_EQ(host.Texts().back().text, "3 transitions occurred.");
  const auto out = Values(files.Get("out.wav"));
  ASSERT_EQ(out.size(), 2001u);
  // Segment 2 is clipped to frames 4 .. 2001, and its envelope spans those 1998 frames.
  const double k = static_cast<float>(1.0 / 1998);
  EXPECT_EQ(Samples(out.begin(), out.begin() + 3), Samples(3, 0));
  EXPECT_EQ(out[3], static_cast<std::int16_t>(-1000.0 * 1 * k));
  EXPECT_EQ(out[2000], static_cast<std::int16_t>(1000.0 * 1998 * k));
}

// The whole output file of a run, computed frame by frame as plainly as the rules read: a
// level update and gate decision per frame, the segments from the table, std::sin, and the
// layout's pair per frame. The run's fast paths must give the same bytes.
Bytes ReferenceGate(const Samples& independent, const Samples& dependent, std::int32_t threshold,
                    EnvelopeShape shape, bool reverseGate, std::optional<StereoLayout> stereo) {
  const std::size_t frames = std::min(independent.size(), dependent.size());
  std::int32_t level = frames ? independent[0] : 0, peak = 0, windowCount = 0;
  bool open = false;
  int waitSign = 0;
  Samples levels, processed;
  std::vector<std::int64_t> table{0};
  for (std::size_t f = 0; f < frames; ++f) {
    const std::int32_t a = independent[f];
    const std::int16_t x = dependent[f];
    peak = std::max(peak, a < 0 ? -a : a);
    if (++windowCount == 1000) level = peak, peak = 0, windowCount = 0;
    level = std::clamp(level, 5, 32750);
    levels.push_back(static_cast<std::int16_t>(level));
    processed.push_back(open ? x : std::int16_t{0});
    if (waitSign == 0) {
      if ((level > threshold) != open) open = !open, waitSign = x >= 0 ? -1 : 1;
    } else if ((waitSign > 0 && x > 0) || (waitSign < 0 && x < 0)) {
      waitSign = 0;
      table.push_back(static_cast<std::int64_t>(f) + 1);
    }
  }
  std::size_t outputFrames = frames;
  if (shape != EnvelopeShape::Square) {
    processed.clear();
    if (table.size() == 1) outputFrames = 0;  // no transition: a header-only file
    table.push_back(static_cast<std::int64_t>(frames) - 1);
    const auto segments = static_cast<std::int64_t>(table.size()) - 1;
    for (std::int64_t j = 1; j <= segments && outputFrames; ++j) {
      const std::int64_t first = j == 1 ? 1 : table[j - 1] + 2;
      const std::int64_t last = std::min<std::int64_t>(j == segments ? frames : table[j] + 1, frames);
      const std::int64_t n = std::max<std::int64_t>(0, last - first + 1);
      const bool active = j % 2 == (reverseGate ? 1 : 0);
      const double k = active ? EnvelopeCoefficient(shape, n, kPi) : 0.0;
      for (std::int64_t w = 1; w <= n; ++w) {
        const double x = dependent[static_cast<std::size_t>(first + w - 2)];
        const auto dw = static_cast<double>(w), dn = static_cast<double>(n);
        double value = 0;
        if (active) switch (shape) {
            case EnvelopeShape::Triangular: value = w <= n / 2 ? x * dw * k : x * (dn - dw) * k; break;
            case EnvelopeShape::Sawtooth: value = x * (dn - dw) * k; break;
            case EnvelopeShape::ReverseSawtooth: value = x * dw * k; break;
            case EnvelopeShape::Sine: value = std::sin(dw * k) * x; break;
            case EnvelopeShape::Square: break;
          }
        processed.push_back(ToSample16(value));
      }
    }
  }
  Samples values;
  for (std::size_t f = 0; f < outputFrames && f < processed.size(); ++f) {
    const std::int16_t first[] = {processed[f], levels[f], processed[f]};
    const std::int16_t second[] = {independent[f], independent[f], levels[f]};
    const int layout = stereo ? static_cast<int>(*stereo) : 0;
    values.push_back(first[layout]);
    if (stereo) values.push_back(second[layout]);
  }
  Bytes wav = Wav(stereo ? 2 : 1, kRate, values);
  test::PutLe32(wav, 40, static_cast<std::uint32_t>(frames * SamplesPerFrame(stereo) * 2));
  test::PutLe32(wav, 4, static_cast<std::uint32_t>(frames * SamplesPerFrame(stereo) * 2 + 36));
  return wav;
}

TEST_F(GateRun, GivesTheBytesOfAPlainFrameByFrameComputation) {
  // Stretches of 1 to 3 or 20 to 49 windows, loud and quiet in turn, some loud ones peaking at -32768,
  // over a dependent signal with runs of zeros that hold waits open: segments from a few frames
  // to several blocks long, across block boundaries. The dependent file is the shorter.
  std::uint32_t seed = 2024;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  Samples independent, dependent;
  for (bool loud = true; independent.size() < 200000; loud = !loud) {
    const std::size_t windows = next() % 5 == 0 ? 20 + next() % 30 : 1 + next() % 3;
    const std::int32_t amplitude = loud ? (next() % 4 == 0 ? 32768 : 2001 + next() % 30000) : next() % 2001;
    for (std::size_t i = 0; i < windows * 1000; ++i)
      independent.push_back(static_cast<std::int16_t>(i % 7 == 3 ? -amplitude : amplitude * (i % 7) / 7));
  }
  while (dependent.size() < 190003) {
    const auto run = static_cast<std::int16_t>(next());
    const std::size_t repeat = next() % 50 == 0 ? next() % 3000 : 1;
    dependent.insert(dependent.end(), repeat, next() % 9 == 0 ? std::int16_t{0} : run);
  }
  dependent.resize(190003);
  Inputs(independent, dependent);

  const int shapes[] = {kSquare, kTriangular, Dlg::kEnvelopeButtons[2], kReverseSawtooth, kSine};
  for (int s = 0; s < 5; ++s) {
    for (int layout = -1; layout < 3; ++layout) {
      // Reverse Gate on for every other run; the check box carries over, so it is set each time.
      const bool reverse = (s + layout) % 2 != 0;
      std::vector<FormAction> choices = {A::Check(shapes[s]),
                                         reverse ? A::Check(Dlg::kReverseGateCheck) : A::Uncheck(Dlg::kReverseGateCheck)};
      std::optional<StereoLayout> stereo;
      if (layout >= 0) {
        stereo = static_cast<StereoLayout>(layout);
        choices.push_back(A::Check(Dlg::kCombineForStereo));
        host.Script<CStereoOutputDlg>({A::Check(CStereoOutputDlg::kLayoutButtons[layout])});
      }
      ASSERT_EQ(Gate(choices), Outcome::Written);
      const Bytes expected = ReferenceGate(independent, dependent, 2000, EnvelopeFromIndex(s), reverse, stereo);
      ASSERT_GT(expected.size(), 44u + 190000u);
      EXPECT_TRUE(files.Get("out.wav") == expected) << "envelope " << s << " layout " << layout;
    }
  }
  EXPECT_EQ(host.Notices(), std::vector<std::string>{});
  EXPECT_EQ(host.Texts().back().text, "29 transitions occurred.");
}

TEST_F(GateRun, DependentHeaderGivesOnlyItsRateAndChannels) {
  // The output's header is the independent file's: the fields that a canonical file's reading
  // does not judge stay as they were, the sizes are the output's.
  Bytes independent = Wav(1, kRate, Constant(300, 9000));
  test::PutLe32(independent, 28, 12345);  // byte rate
  independent[33] = 7;                    // high byte of the block alignment
  test::PutLe32(independent, 4, 1);       // RIFF size
  files.Put("ind.wav", independent);
  files.Put("dep.wav", Wav(1, kRate, Constant(300, 3)));
  ASSERT_EQ(Gate({A::Check(kSquare)}), Outcome::Written);
  const Bytes out = files.Get("out.wav");
  EXPECT_EQ(test::Le32(out, 28), 12345u);
  EXPECT_EQ(out[33], 7);
  EXPECT_EQ(test::Le32(out, 4), out.size() - 8);
  EXPECT_EQ(std::string(out.begin() + 36, out.begin() + 40), "data");
}

}  // namespace
}  // namespace beatloom
