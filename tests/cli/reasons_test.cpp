#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// The example beat lies outside the temporary folders, so it does not show up when a test lists
// what a run left in its folder.
const std::string kBeat = std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav";

// Two mono inputs of one rate for the gate, and one of another.
void PutGateInputs(const TempFolder& folder) {
  // Half a second at 8000 Hz: a square wave of 40 samples a period, which is 200 Hz, swinging
  // between 9000 and -9000.
  std::vector<std::int16_t> tone(4000);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(i % 40 < 20 ? 9000 : -9000);
  folder.Put("a.wav", Wav(1, 8000, tone));
  folder.Put("b.wav", Wav(1, 8000, tone));
  // The same samples under another rate, so the rate is all that can make the gate refuse this
  // pair.
  folder.Put("b48k.wav", Wav(1, 48000, tone));
  // Needed by the two-mono case that writes a.wav: with no --second given, the second file's name
  // comes out as a2.wav, which is that case's input.
  folder.Put("a2.wav", Wav(1, 8000, tone));
}

// Every run that exits 1 or 2 says why in one line of standard error, naming the option, the
// file or the command, and writes nothing; a value the form accepts runs.
TEST(CliReasons, EveryRefusalNamesItsCauseOnStandardError) {
  TempFolder folder;
  PutGateInputs(folder);
  const auto inputs = folder.Names();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // a line standard error must hold
  };
  const Case cases[] = {
      {{"rythm", kBeat, "x.wav"}, 2, "Beatloom: unknown command 'rythm'; did you mean 'rhythm'? See 'beatloom-cli --help'.\n"},
      {{"xyz"}, 2, "Beatloom: unknown command 'xyz'; the commands are rhythm, gate, sequence, convert, info. See "
       "'beatloom-cli --help'.\n"},
      {{}, 2, "Beatloom: a command is required: rhythm, gate, sequence, convert, info. See 'beatloom-cli --help'.\n"},
      {{"rhythm", kBeat, "x.wav", "--min-temp", "60"}, 2,
       "Beatloom: unknown option '--min-temp'; did you mean '--min-tempo'? See 'beatloom-cli rhythm --help'.\n"},
      {{"--quite", "gate", "a.wav", "b.wav", "x.wav"}, 2, "Beatloom: unknown option '--quite'; did you mean '--quiet'? See 'beatloom-cli --help'.\n"},
      {{"convert", "-dash.wav", "x.wav"}, 2,
       "Beatloom: unknown option '-dash.wav'; if it names a file, use ./-dash.wav or put -- before it. See "
       "'beatloom-cli convert --help'.\n"},
      {{"gate", "a.wav", "b.wav", "x.wav", "--treshold=5"}, 2,
       "Beatloom: unknown option '--treshold'; did you mean '--threshold'? See 'beatloom-cli gate --help'.\n"},
      {{"rhythm", kBeat, "x.wav", "--tempo-shape", "sin"}, 2, "did you mean 'sine'? See 'beatloom-cli rhythm --help'.\n"},
      {{"rhythm", kBeat, "x.wav", "--tempo", "60", "--min-tempo", "50"}, 2, "--tempo"},
      {{"rhythm", kBeat, "x.wav", "--quit", "--dry-run"}, 2, "--dry-run"},
      {{"sequence", "a.wav", "x.wav"}, 2,
       "Beatloom: sequence needs at least two inputs and an output; it was given 2 names. See 'beatloom-cli "
       "sequence --help'.\n"},
      {{"sequence", "a.wav", "--format", "flac", "x.flac"}, 2,
       "Beatloom: sequence needs at least two inputs and an output; it was given 2 names. See 'beatloom-cli "
       "sequence --help'.\n"},
      {{"sequence", "a.wav", "--format=flac", "--", "-x.flac"}, 2,
       "Beatloom: sequence needs at least two inputs and an output; it was given 2 names. See 'beatloom-cli "
       "sequence --help'.\n"},
      {{"sequence", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "x.wav"},
       2, "Beatloom: sequence joins at most 20 inputs; it was given 21 and an output. See 'beatloom-cli sequence "
       "--help'.\n"},
      {{"convert", "a.wav", "x.wav", "--bits", "16", "--bits", "24"}, 2,
       "Beatloom: --bits takes one value; it was given 2. See 'beatloom-cli convert --help'.\n"},
      {{"convert", "a.wav", "x.wav", "--bits", "8"}, 2,
       "Beatloom: --bits: '8' is not one of 16, 24, 32, float. See 'beatloom-cli convert --help'.\n"},
      {{"convert", "a.wav", "x.wav", "--bits"}, 2,
       "Beatloom: --bits needs a value: one of 16, 24, 32, float. See 'beatloom-cli convert --help'.\n"},
      {{"rhythm", "a.wav", "x.wav", "--tempo"}, 2,
       "Beatloom: --tempo needs a value (BPM|MIN:MAX). See 'beatloom-cli rhythm --help'.\n"},
      {{"help", "rythm"}, 2, "Beatloom: unknown command 'rythm'; did you mean 'rhythm'? See 'beatloom-cli --help'.\n"},
      {{"convert", "a.wav"}, 2, "Beatloom: OUTPUT is required. See 'beatloom-cli convert --help'.\n"},
      {{"rhythm", kBeat, "x.wav", "--min-tempo", "fast"}, 1, "Beatloom: --min-tempo 'fast': Please enter a number.\n"},
      {{"rhythm", kBeat, "x.wav", "--tempo", "60:"}, 1, "Beatloom: --tempo '60:': Please enter a number.\n"},
      {{"rhythm", kBeat, "x.wav", "--amp-max", "1e40"}, 1, "Beatloom: --amp-max '1e40': Please enter a number.\n"},
      {{"rhythm", kBeat, "x.wav", "--tempo", "-5"}, 1,
       "Beatloom: --tempo '-5': Please enter tempos above 0, the minimum not above the maximum.\n"},
      {{"rhythm", kBeat, "x.wav", "--amp-shape", "increase-exp", "--amp-min", "-1"}, 1,
       "Beatloom: --amp-min '-1': Please enter amplitudes above -0.01 for an exponential shape.\n"},
      {{"rhythm", kBeat, "x.wav", "--output", "stereo", "--pan", "scan-left", "--pan-seconds", "0.0001"}, 1,
       "Beatloom: --pan-seconds '0.0001': Please enter an integer between 10 and 2147483647.\n"},
      {{"rhythm", "", "x.wav"}, 1, "Beatloom: The beat's file name is empty; name the WAV file to read.\n"},
      {{"rhythm", "gone.wav", "x.wav"}, 1, "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"gate", "a.wav", "b.wav", "x.wav", "--threshold", "40000"}, 1,
       "Beatloom: --threshold 40000: 32760 or more cancels the run.\n"},
      {{"gate", "a.wav", "b.wav", "x.wav", "--threshold", "0x10"}, 1,
       "Beatloom: --threshold '0x10': Please enter an integer.\n"},
      {{"gate", "a.wav", "b.wav", "x.wav", "--threshold", "-0"}, 1, "Beatloom: --threshold '-0': Please enter an integer.\n"},
      {{"gate", "a.wav", "b.wav", "x.wav", "--threshold", ""}, 1, "Beatloom: --threshold '': Please enter an integer.\n"},
      {{"gate", "a.wav", "b48k.wav", "x.wav"}, 1,
       "Beatloom: Sample rates are different: 'a.wav' is 8000 Hz, 'b48k.wav' is 48000 Hz. Program aborted.\n"},
      {{"gate", "a.wav", "b.wav", "b.wav"}, 1,
       "Beatloom: Cannot write 'b.wav': it is the input file; choose another output name.\n"},
      {{"convert", "a.wav", "a.wav"}, 1,
       "Beatloom: Cannot write 'a.wav': it is the input file; choose another output name.\n"},
      {{"convert", "a.wav", "./a.wav"}, 1,
       "Beatloom: Cannot write './a.wav': it is the input file; choose another output name.\n"},
      {{"rhythm", "a.wav", "a.wav"}, 1,
       "Beatloom: Cannot write 'a.wav': it is the input file; choose another output name.\n"},
      {{"rhythm", "a.wav", "x.wav", "--output", "two-mono", "--second", "./x.wav"}, 1,
       "Beatloom: Cannot write './x.wav': it is the first output too; choose another name with --second.\n"},
      {{"rhythm", "a.wav", "x.wav", "--output", "two-mono", "--second", ""}, 1,
       "Beatloom: --second '': the second file of two-mono output needs a name.\n"},
      {{"rhythm", "a2.wav", "a.wav", "--output", "two-mono"}, 1,
       "Beatloom: Cannot write 'a2.wav': it is the input file; choose another output name.\n"},
      {{"convert", "gone.wav", "x.wav"}, 1, "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"sequence", "a.wav", "gone.wav", "x.wav"}, 1, "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(folder.Names(), inputs);
  }

  // Through the form's own exchange, a trailing blank is accepted as the form accepts it.
  auto result = RunCli({"gate", "a.wav", "b.wav", "x.wav", "--threshold", "5 "}, folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(folder.Has("x.wav"));
}

// A refusal seen again at OK is still one cause: one line.
TEST(CliReasons, ARefusalShownTwiceIsPrintedOnce) {
  TempFolder folder;
  auto result = RunCli({"rhythm", kBeat, "x.wav", "--output", "stereo", "--pan", "scan-left", "--pan-seconds", "-1"},
                       folder.path.string());
  EXPECT_EQ(result.status, 1);
  // Equality matters here: a search for the text would also pass if the line were printed twice.
  EXPECT_EQ(result.err, "Beatloom: --pan-seconds '-1': Please enter a number between 0 and 1e+06.\n");
}

// Options that a run cannot use are named in a warning, and the run is written all the same.
TEST(CliReasons, OptionsThatCannotChangeTheRunAreWarnedOf) {
  TempFolder folder;
  folder.Put("stereo.wav", Wav(2, 22050, std::vector<std::int16_t>(4000, 5000)));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{kBeat, "--min-tempo", "60", "--max-tempo", "120"},
       "Beatloom: --min-tempo and --max-tempo cannot change the run: the constant tempo shape puts the beats back "
       "to back; the shapes that use the tempos are increase-linear, decrease-linear, increase-exp, decrease-exp, "
       "sine, cosine, triangular.\n"},
      {{kBeat, "--tempo", "60:120", "--tempo-shape", "constant"},
       "Beatloom: --tempo cannot change the run: the constant tempo shape puts the beats back to back; the shapes "
       "that use the tempos are increase-linear, decrease-linear, increase-exp, decrease-exp, sine, cosine, "
       "triangular.\n"},
      {{kBeat, "--tempo", "60:120"}, ""},
      {{kBeat, "--repetitions", "7"}, "Beatloom: --repetitions cannot change the run: there are always five beats.\n"},
      {{kBeat, "--second", "b.wav", "--output", "stereo"},
       "Beatloom: --second cannot change the run: it is used only with --output two-mono.\n"},
      {{kBeat, "--pan", "scan-left", "--pan-samples", "100"},
       "Beatloom: --pan and --pan-samples cannot change the run: mono output is not panned"},
      {{kBeat, "--output", "stereo", "--pan-seconds", "0.1"},
       "Beatloom: --pan-seconds cannot change the run: the pan mode left-to-right has no pan period.\n"},
      {{"stereo.wav", "--output", "two-mono", "--pan", "scan-left"},
       "Beatloom: --output and --pan cannot change the run: the beat is stereo, and so is the output.\n"},
      {{kBeat, "--amp-shape", "sine", "--amp-max", "5"},
       "Beatloom: 'out.wav': 8143 samples clipped; lower the maximum amplitude (--amp-max '5').\n"},
      {{kBeat, "--tempo", "1000"},
       "Beatloom: --tempo '1000': beats are cut short above 200.0 BPM, the maximum without truncation.\n"},
      {{kBeat, "--amp-min", "0.5"},
       "Beatloom: --amp-min cannot change the run: the constant amplitude shape keeps the beat's own values; "
       "--amp-shape names another shape.\n"},
      {{kBeat, "--tempo", "60"}, ""},
      {{kBeat, "--tempo-shape", "sine", "--min-tempo", "60", "--output", "two-mono", "--pan", "scan-left",
        "--pan-samples", "100", "--second", "b.wav"},
       ""},
  };
  for (const auto& [args, warning] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<std::string> line = {"rhythm", args[0], "out.wav"};
    line.insert(line.end(), args.begin() + 1, args.end());
    auto result = RunCli(line, folder.path.string());
    EXPECT_EQ(result.status, 0);
    if (warning.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
      EXPECT_TRUE(result.err.starts_with("Beatloom: ")) << result.err;
    }
    EXPECT_TRUE(folder.Has("out.wav"));
    std::filesystem::remove(folder.path / "out.wav");
  }
}

// The 1.7 GB run: its length and values are shown, and nothing is made, not even for a
// moment beyond the run (no temporary file is left).
TEST(CliReasons, ADryRunPrintsThePlanAndWritesNothing) {
  TempFolder folder;
  auto result = RunCli({"rhythm", kBeat, "x.wav", "--tempo-shape", "sine", "--min-tempo", "0.01", "--max-tempo",
                        "0.02", "--dry-run"},
                       folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "200.0 is maximum BPM without truncation.\n"
            "projected time (as the form shows it): 328:28\nlength written: 19708.210839 s\n"
            "tempo shape: sine\nminimum tempo: 0.01\nmaximum tempo: 0.02\n"
            "amplitude shape: constant\nminimum amplitude: 0.1\nmaximum amplitude: 1.23799\n\n"
            "file: x.wav\nchannels: 1\nsample rate: 44100\nframes: 869132098\nduration: 19708.210839\n"
            "bytes: 1738264240\n");
  EXPECT_EQ(result.err, "");

  // Below a minute the projected time has its tenths; beats closer than their length are said to
  // be cut short.
  result = RunCli({"rhythm", kBeat, "x.wav", "--tempo", "1000", "--dry-run"}, folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  // Beats cut short still take their whole length: the form's estimate and the length written are
  // two labelled times.
  EXPECT_NE(result.out.find("\nprojected time (as the form shows it): 0:00.3\nlength written: 1.500000 s\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.err, "Beatloom: --tempo '1000': beats are cut short above 200.0 BPM, the maximum without "
                        "truncation.\n");

  result = RunCli({"rhythm", kBeat, "x.wav", "--output", "two-mono", "--pan", "scan-center", "--pan-seconds", "0.05",
                   "--tempo", "90", "--amp-max", "0.5 ", "--play", "--dry-run"},
                  folder.path.string());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("tempo shape: increase-linear\nminimum tempo: 90\nmaximum tempo: 90\n"
                            "pan mode: scan-center\npan period: 2205\namplitude shape: constant\n"
                            "minimum amplitude: 0.1\nmaximum amplitude: 0.5\n"),
            std::string::npos)
      << result.out;

  result = RunCli({"rhythm", kBeat, "x.wav", "--min-tempo", "130", "--max-tempo", "120", "--dry-run"},
                  folder.path.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Beatloom: --min-tempo '130' and --max-tempo '120': Please enter tempos above 0, the minimum not above "
            "the maximum.\n");
  EXPECT_TRUE(folder.Names().empty());
}

TEST(CliReasons, QuietDropsTheDrawnTextsAndNothingAskedFor) {
  TempFolder folder;
  for (const auto& args : {std::vector<std::string>{"-q", "rhythm", kBeat, "a.wav"},
                           std::vector<std::string>{"rhythm", kBeat, "b.wav", "--quiet", "--repetitions", "3"}}) {
    auto result = RunCli(args, folder.path.string());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(folder.Has(args[args[0] == "-q" ? 3 : 2]));
  }
  EXPECT_NE(RunCli({"rhythm", kBeat, "c.wav", "-q", "--repetitions", "3"}, folder.path.string()).err.find("--repetitions"),
            std::string::npos);
  // What was asked for is printed all the same.
  const auto info = RunCli({"-q", "info", "a.wav", "--field", "frames"}, folder.path.string());
  EXPECT_EQ(info.out, RunCli({"info", "a.wav", "--field", "frames"}, folder.path.string()).out);
  EXPECT_NE(info.out, "");
  const auto dry = RunCli({"-q", "rhythm", kBeat, "d.wav", "--dry-run", "--json"}, folder.path.string());
  EXPECT_EQ(dry.out.rfind("[{\"file\": \"d.wav\", ", 0), 0u) << dry.out;
  const auto plan = RunCli({"rhythm", kBeat, "d.wav", "--dry-run", "--quiet"}, folder.path.string());
  EXPECT_EQ(plan.out.rfind("projected time (as the form shows it): ", 0), 0u) << plan.out;
  EXPECT_EQ(plan.out.find("maximum BPM"), std::string::npos) << plan.out;
}

// Each text is written as it is drawn, before the notices that follow it: merged into one
// stream, the lines keep the order of the run.
TEST(CliReasons, StandardOutputIsWrittenLineByLine) {
  TempFolder folder;
  folder.Put("a.wav", Wav(1, 8000, {1, 2}));
  // Both streams go into one, and standard output is not a terminal here, so the C library would
  // by default hold its text back until the end. Names that were not flushed in time would then
  // follow the error.
  auto result = RunShell("\"$CLI\" sequence a.wav gone.wav out.wav 2>&1", folder.path.string(), {{"CLI", BEATLOOM_CLI}});
  EXPECT_EQ(result.status, 1);
  // gone.wav is listed before the attempt to open it fails, so the last name shown is the file the
  // error is about.
  EXPECT_EQ(result.out, "a.wav\ngone.wav\nBeatloom: Cannot open 'gone.wav': No such file or directory\n");
}

}  // namespace
}  // namespace beatloom::test
