#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/sox_reader.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// Runs `beatloom-cli gate` with these arguments in `folder`.
CliResult Gate(const TempFolder& folder, std::vector<std::string> args) {
  // The arguments were passed by value, so the caller's list stays unchanged when the command name
  // goes in front.
  args.insert(args.begin(), "gate");
  return RunCli(args, folder.path.string());
}

// Loud and quiet stretches of 1500 frames, and a dependent tone that crosses zero often.
void PutInputs(const TempFolder& folder, std::size_t frames) {
  std::vector<std::int16_t> independent(frames), dependent(frames);
  // Loud stretches cycle from 12000 down to 6000 and quiet ones hold 40. The dependent tone starts
  // -2000, -1387, -774, -161, 452, so it changes sign between its fourth and fifth samples, and it
  // stays within -2000 to 2000.
  for (std::size_t i = 0; i < frames; ++i) {
    independent[i] = static_cast<std::int16_t>((i / 1500) % 2 ? 40 : 12000 - static_cast<int>(i % 7) * 1000);
    dependent[i] = static_cast<std::int16_t>(static_cast<int>((i * 613) % 4001) - 2000);
  }
  folder.Put("ind.wav", Wav(1, 44100, independent));
  folder.Put("dep.wav", Wav(1, 44100, dependent));
}

TEST(CliGate, WritesFilesThatSoxReads) {
  TempFolder folder;
  PutInputs(folder, 10000);
  struct Case {
    std::vector<std::string> args;
    std::string sox;
  };
  // The rows with --stereo expect two channels and the others one, while the frame count stays
  // that of the inputs.
  const Case cases[] = {
      {{"ind.wav", "dep.wav", "tri.wav", "--envelope", "triangular", "--stereo", "processed-integrator"}, "2 44100 10000"},
      {{"ind.wav", "dep.wav", "sine.wav"}, "1 44100 10000"},
      {{"ind.wav", "dep.wav", "sq.wav", "--envelope", "square", "--stereo", "independent-processed"}, "2 44100 10000"},
      {{"ind.wav", "dep.wav", "rev.wav", "--envelope", "reverse-sawtooth", "--reverse", "--threshold", "500",
        "--stereo", "independent-integrator"},
       "2 44100 10000"},
      {{"ind.wav", "dep.wav", "saw.wav", "--envelope", "sawtooth"}, "1 44100 10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2]);
    auto result = Gate(folder, c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // lines after it are left open here because they depend on the envelope and the channels.
    EXPECT_EQ(result.out.rfind("Processing. Please wait...\nProcess finished.\n", 0), 0u) << result.out;
    if (SoxiInstalled()) {
      EXPECT_EQ(SoxiOf(folder.path / c.args[2]), c.sox);
    }
  }
  // This repeats the first row, so it also writes over an existing tri.wav. The 10000 stereo
  // frames take 40000 bytes, plus 36. They hold six changes between loud and quiet, and the
  // expected count is seven; the empty input further down expects one.
  EXPECT_EQ(Gate(folder, {"ind.wav", "dep.wav", "tri.wav", "--envelope", "triangular", "--stereo",
                          "processed-integrator"}).out,
            "Processing. Please wait...\nProcess finished.\n40036 bytes in file.\n7 transitions occurred.\n");
  if (!SoxiInstalled()) GTEST_SKIP() << "sox is not installed: the outputs were not read back by sox";
}

TEST(CliGate, PrintsTheBytesOfAShorterInput) {
  TempFolder folder;
  // The output ends with the shorter input: 300 samples are 600 bytes, printed as 636 and stored
  // as 644. The square envelope prints no line about transitions.
  folder.Put("ind.wav", Wav(1, 8000, std::vector<std::int16_t>(300, 9000)));
  folder.Put("dep.wav", Wav(1, 8000, std::vector<std::int16_t>(500, 3)));
  auto result = Gate(folder, {"ind.wav", "dep.wav", "out.wav", "--envelope", "square"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Processing. Please wait...\nProcess finished.\n636 bytes in file.\n");
  EXPECT_EQ(folder.Get("out.wav").size(), 644u);
}

TEST(CliGate, HeaderOnlyOutputIsWrittenWithAWarning) {
  TempFolder folder;
  folder.Put("ind.wav", Wav(1, 8000, {}));
  folder.Put("dep.wav", Wav(1, 8000, {}));
  auto result = Gate(folder, {"ind.wav", "dep.wav", "out.wav"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Processing. Please wait...\nProcess finished.\n36 bytes in file.\n1 transitions occurred.\n");
  EXPECT_EQ(result.err,
            "Incomplete File Read: 'out.wav': no opening of the gate was completed, so the output holds no sound (a "
            "WAV file's sizes count the frames read).\n");
  EXPECT_EQ(folder.Get("out.wav"), Header(1, 8000, 0));
  // An encoded file of no sound has no sizes that count anything.
  result = Gate(folder, {"ind.wav", "dep.wav", "out.flac"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "Incomplete File Read: 'out.flac': no opening of the gate was completed, so the output holds no sound (a "
            "WAV file's sizes count the frames read).\n");
}

TEST(CliGate, RefusalsExitOneAndWrongUsageTwo) {
  TempFolder folder;
  folder.Put("ind.wav", Wav(1, 8000, {1, 2}));
  folder.Put("dep.wav", Wav(1, 8000, {1, -2}));
  folder.Put("fast.wav", Wav(1, 44100, {1, -2}));
  folder.Put("stereo.wav", Wav(2, 8000, {1, -2}));
  // A LIST chunk before "fmt ": its rate is not at byte 24, so only the reader knows it.
  Bytes listFirst = Wav(1, 44100, {1, -2});
  const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
  // Offset 12 lies just after the RIFF size and the WAVE mark. The 12 inserted bytes move the rate
  // from byte 24 to byte 36.
  listFirst.insert(listFirst.begin() + 12, list.begin(), list.end());
  // The RIFF size counts what follows its own field, so it must grow with the insertion: the file
  // goes from 48 to 60 bytes and the field becomes 52.
  PutLe32(listFirst, 4, static_cast<std::uint32_t>(listFirst.size() - 8));
  folder.Put("list.wav", listFirst);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // The expected output shows how far each run got: nothing for a refused output name or a
  // threshold that is not a number, a cancellation for an input that cannot be used or a threshold
  // of 32760, and the processing line before differing rates are noticed. A bad threshold exits
  // with 1, but an unknown envelope or stereo choice with 2.
  const Case cases[] = {
      {{"ind.wav", "dep.wav", "dep.wav"}, 1, "",
       "Beatloom: Cannot write 'dep.wav': it is the input file; choose another output name.\n"},
      {{"ind.wav", "dep.wav", "ind.wav"}, 1, "",
       "Beatloom: Cannot write 'ind.wav': it is the input file; choose another output name.\n"},
      {{"ind.wav", "dep.wav", "./ind.wav"}, 1, "",
       "Beatloom: Cannot write './ind.wav': it is the input file; choose another output name.\n"},
      {{"ind.wav", "gone.wav", "out.wav"}, 1, "Process Cancelled.\n",
       "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"ind.wav", "fast.wav", "out.wav"}, 1, "Processing. Please wait...\nSample rates are different. Program aborted.\n",
       "Beatloom: Sample rates are different: 'ind.wav' is 8000 Hz, 'fast.wav' is 44100 Hz. Program aborted.\n"},
      {{"ind.wav", "list.wav", "out.wav"}, 1, "Processing. Please wait...\nSample rates are different. Program aborted.\n",
       "Beatloom: Sample rates are different: 'ind.wav' is 8000 Hz, 'list.wav' is 44100 Hz. Program aborted.\n"},
      {{"stereo.wav", "dep.wav", "out.wav"}, 1, "Process Cancelled.\n",
       "Input Error: One or more files is not monophonic. Please specify mono files. 'stereo.wav' has 2 "
       "channels.\n"},
      {{"ind.wav", "dep.wav", "out.wav", "--threshold", "32760"}, 1, "Process Cancelled.\n",
       "Beatloom: --threshold 32760: 32760 or more cancels the run.\n"},
      // A refused threshold is reported for itself alone.
      {{"ind.wav", "dep.wav", "out.wav", "--threshold", "abc"}, 1, "",
       "Beatloom: --threshold 'abc': Please enter an integer.\n"},
      {{"ind.wav", "dep.wav", "out.wav", "--envelope", "round"}, 2, "", ""},
      {{"ind.wav", "dep.wav", "out.wav", "--stereo", "left"}, 2, "", ""},
      {{"ind.wav", "dep.wav"}, 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto result = Gate(folder, c.args);
    EXPECT_EQ(result.status, c.status);
    if (c.status == 1) {
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
    }
    // Rows that name an input as their output never mention out.wav, so this says nothing about
    // them; the byte comparisons after the loop cover those.
    EXPECT_FALSE(folder.Has("out.wav"));
  }
  EXPECT_EQ(folder.Get("ind.wav"), Wav(1, 8000, {1, 2}));
  EXPECT_EQ(folder.Get("dep.wav"), Wav(1, 8000, {1, -2}));
}

}  // namespace
}  // namespace beatloom::test
