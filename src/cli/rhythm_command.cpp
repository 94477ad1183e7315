#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/output_options.h"
#include "cli/button_choice.h"
#include "host/exchange.h"
#include "read/sound_info.h"
#include "resources/strings.h"
#include "rhythm/rhythm_forms.h"
#include "rhythm/rhythm_state.h"
#include "rhythm/rhythm_texts.h"

namespace beatloom {
namespace {

// The command line's names of the radio buttons, in the forms' order.
const std::vector<std::string> kShapeNames = {"constant",     "increase-linear", "decrease-linear", "increase-exp",
                                              "decrease-exp", "sine",            "cosine",          "triangular"};
const ButtonChoice kOutputKinds({"mono", "stereo", "two-mono"}, CStereoOrMonoDlg::kKindButtons);
const ButtonChoice kTempoShapes(kShapeNames, CTimeParametersDlg::kShapeButtons);
const ButtonChoice kPanModes({"left-to-right", "right-to-left", "ping-pong-left", "ping-pong-right", "ping-pong-center",
                              "scan-left", "scan-right", "scan-center"},
                             CMonoToStereoDlg::kModeButtons);
// Tempo and amplitude shapes share their names but check the buttons of different forms, so the
// ButtonChoice of one form must not be used to read the checks of the other.
const ButtonChoice kAmpShapes(kShapeNames, CFinalConsiderationsDlg::kShapeButtons);

// The answers as they were typed. An optional left empty means that the option was not given,
// which keeps the form's preset and silences the warnings about it. Numbers stay text, so that the
// form parses them and a refusal can quote them exactly.
struct Options {
  std::string beat, output;
  std::optional<std::string> outputKind, second, tempoShape, minTempo, maxTempo, tempo, repetitions;
  bool quit = false;
  std::optional<std::string> pan, panSamples, panSeconds;
  std::optional<std::string> ampShape, ampMin, ampMax;
  bool play = false;
  DryRun dryRun;
};

// --tempo BPM is a steady tempo: the linear increase with both ends at BPM; --tempo MIN:MAX is the
// linear increase from MIN to MAX. Either keeps the shape --tempo-shape names.
void AnswerTempos(std::vector<FormAction>& time, const Options& o) {
  using Dlg = CTimeParametersDlg;
  const auto colon = o.tempo ? o.tempo->find(':') : std::string::npos;
  const bool steady = o.tempo && colon == std::string::npos;
  if (o.tempoShape || o.tempo) time.push_back(FormAction::Check(kTempoShapes.ButtonFor(o.tempoShape.value_or("increase-linear"))));
  if (o.tempo) {
    const std::string source = "--tempo '" + *o.tempo + "'";
    time.push_back(FormAction::Type(Dlg::kMaxTempoEdit, steady ? *o.tempo : o.tempo->substr(colon + 1)).From(source));
    time.push_back(FormAction::Type(Dlg::kMinTempoEdit, o.tempo->substr(0, colon)).From(source));
  }
  if (o.maxTempo) time.push_back(TypedFrom("--max-tempo", Dlg::kMaxTempoEdit, *o.maxTempo));
  if (o.minTempo) time.push_back(TypedFrom("--min-tempo", Dlg::kMinTempoEdit, *o.minTempo));
}

// Each option becomes what a user does in the form it answers; the host presses OK after.
void ScriptForms(ScriptedHost& host, const Options& o) {
  // Each form below gets a script, even one with no actions, which leaves that form as it was
  // preset. A script may be given for a form that the run does not show; WarnOfUnusedOptions finds
  // those cases later.
  host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, o.beat),
                              FormAction::Type(CFileNamesDlg::kOutputEdit, o.output)});

  std::vector<FormAction> kind;
  if (o.outputKind) kind.push_back(FormAction::Check(kOutputKinds.ButtonFor(*o.outputKind)));
  host.Script<CStereoOrMonoDlg>(kind);

  std::vector<FormAction> second;
  if (o.second) second.push_back(FormAction::Type(CSecondMonoNameDlg::kNameEdit, *o.second));
  host.Script<CSecondMonoNameDlg>(second);

  std::vector<FormAction> time;
  if (o.repetitions) time.push_back(TypedFrom("--repetitions", CTimeParametersDlg::kRepetitionsEdit, *o.repetitions));
  AnswerTempos(time, o);
  host.Script<CTimeParametersDlg>(time);

  std::vector<FormAction> projected;
  // The quit button ends the run at the projected time, so the answers scripted for later forms go
  // unused.
  if (o.quit) projected.push_back(FormAction::Press(CProjectedTimeDlg::kQuitButton));
  host.Script<CProjectedTimeDlg>(projected);

  std::vector<FormAction> placement;
  if (o.pan) placement.push_back(FormAction::Check(kPanModes.ButtonFor(*o.pan)));
  host.Script<CMonoToStereoDlg>(placement);

  std::vector<FormAction> period;
  // Seconds are typed before samples, so when both options are given the sample count is the last
  // entry.
  if (o.panSeconds) period.push_back(TypedFrom("--pan-seconds", CPanPeriodDlg::kSecondsEdit, *o.panSeconds));
  if (o.panSamples) period.push_back(TypedFrom("--pan-samples", CPanPeriodDlg::kSamplesEdit, *o.panSamples));
  host.Script<CPanPeriodDlg>(period);

  std::vector<FormAction> final;
  if (o.ampShape)
    final.push_back(FormAction::Check(kAmpShapes.ButtonFor(*o.ampShape)));
  if (o.ampMax) final.push_back(TypedFrom("--amp-max", CFinalConsiderationsDlg::kMaxEdit, *o.ampMax));
  if (o.ampMin) final.push_back(TypedFrom("--amp-min", CFinalConsiderationsDlg::kMinEdit, *o.ampMin));
  if (o.play) final.push_back(FormAction::Check(CFinalConsiderationsDlg::kPlayCheck));
  host.Script<CFinalConsiderationsDlg>(final);
}

// "--a 'A' and --b 'B': " for the options given, before a form's refusal of what they typed.
std::string Typed(const std::vector<std::pair<const char*, const std::optional<std::string>*>>& options) {
  std::string list;
  for (const auto& [name, value] : options)
    if (value->has_value()) list += (list.empty() ? "" : " and ") + std::string(name) + " '" + **value + "'";
  // Without any option the result is empty, with no colon, so callers can put it before a message
  // unconditionally. With both tempo ends it reads "--min-tempo '90' and --max-tempo '140': ".
  return list.empty() ? list : list + ": ";
}

// Retold recognizes the clipping message by this ending and cuts its last character, so the text
// must match the message exactly and keep its final period.
constexpr std::string_view kClippedEnd = " samples clipped; lower the maximum amplitude.";

// The refusals of a form as a whole name the options that filled it in.
std::string Retold(const Options& o, const std::string& text) {
  // Whole-text matches against the shared constants; a message that fits none of the three cases
  // is returned unchanged.
  if (text == kTempoRefusal) return Typed({{"--tempo", &o.tempo}, {"--min-tempo", &o.minTempo}, {"--max-tempo", &o.maxTempo}}) + text;
  if (text == kAmplitudeRefusal) return Typed({{"--amp-min", &o.ampMin}, {"--amp-max", &o.ampMax}}) + text;
  // The final period moves behind the added option. With output out.wav and --amp-max 2, "12
  // samples clipped; lower the maximum amplitude." becomes "'out.wav': 12 samples clipped; lower
  // the maximum amplitude (--amp-max '2')."
  if (text.ends_with(kClippedEnd))
    return "'" + o.output + "': " + text.substr(0, text.size() - 1) + " (--amp-max" + (o.ampMax ? " '" + *o.ampMax + "'" : "") + ").";
  return text;
}

// "--a and --b" for the options given.
std::string Listed(const std::vector<std::pair<const char*, bool>>& options) {
  // Unlike Typed, this leaves out the values and the colon, because the names become the subject
  // of a sentence.
  std::string list;
  for (const auto& [name, given] : options)
    if (given) list += (list.empty() ? "" : " and ") + std::string(name);
  return list;
}

// Every tempo shape but the constant one, which runs between the minimum and the maximum.
std::string ShapesUsingTheEnds() {
  std::string list;
  for (std::size_t i = 1; i < kShapeNames.size(); ++i) list += (i > 1 ? ", " : "") + kShapeNames[i];
  return list;
}

// Options that the forms shown could not use, in a run that went through: it goes on, but the
// user hears of them.
void WarnOfUnusedOptions(BatchHost& host, const Options& o) {
  const auto* time = host.LastClosed<CTimeParametersDlg>();
  auto warn = [&](const std::string& options, const std::string& why) {
    if (!options.empty()) host.Notice(std::string(kAppTitle), options + " cannot change the run: " + why);
  };
  if (kTempoShapes.CheckedIn(time->checks) == "constant")
    warn(Listed({{"--tempo", o.tempo.has_value()}, {"--min-tempo", o.minTempo.has_value()},
                 {"--max-tempo", o.maxTempo.has_value()}}),
         "the constant tempo shape puts the beats back to back; the shapes that use the tempos are " +
             ShapesUsingTheEnds() + ".");
  warn(Listed({{"--repetitions", o.repetitions.has_value()}}), "there are always five beats.");
  if (const auto* final = host.LastClosed<CFinalConsiderationsDlg>(); final && kAmpShapes.CheckedIn(final->checks) == "constant")
    warn(Listed({{"--amp-min", o.ampMin.has_value()}, {"--amp-max", o.ampMax.has_value()}}),
         "the constant amplitude shape keeps the beat's own values; --amp-shape names another shape.");
  const auto* kind = host.LastClosed<CStereoOrMonoDlg>();
  if (!kind) {
    warn(Listed({{"--output", o.outputKind.has_value()}, {"--second", o.second.has_value()},
                 {"--pan", o.pan.has_value()}, {"--pan-samples", o.panSamples.has_value()},
                 {"--pan-seconds", o.panSeconds.has_value()}}),
         "the beat is stereo, and so is the output.");
    return;
  }
  const std::string& outputKind = kOutputKinds.CheckedIn(kind->checks);
  if (outputKind != "two-mono") warn(Listed({{"--second", o.second.has_value()}}), "it is used only with --output two-mono.");
  if (outputKind == "mono")
    warn(Listed({{"--pan", o.pan.has_value()}, {"--pan-samples", o.panSamples.has_value()},
                 {"--pan-seconds", o.panSeconds.has_value()}}),
         "mono output is not panned; choose --output stereo or two-mono.");
  const auto* placement = host.LastClosed<CMonoToStereoDlg>();
  if (placement && !host.LastClosed<CPanPeriodDlg>())
    warn(Listed({{"--pan-samples", o.panSamples.has_value()}, {"--pan-seconds", o.panSeconds.has_value()}}),
         "the pan mode " + kPanModes.CheckedIn(placement->checks) + " has no pan period.");
}

// Beats faster than the beat's own length are cut short: said of the tempos typed, or of the
// form's presets.
void WarnOfCutBeats(BatchHost& host, const Options& o, const RhythmState& run) {
  if (!run.beatsCutShort) return;
  const std::string typed = Typed({{"--tempo", &o.tempo}, {"--min-tempo", &o.minTempo}, {"--max-tempo", &o.maxTempo}});
  // The number is the line's first word, cut at the first space, so the warning shows the maximum
  // with the same digits as that line.
  const std::string line = MaxTempoLine(run.maxTempo);
  host.Notice(std::string(kAppTitle), (typed.empty() ? "the preset tempos: " : typed) + "beats are cut short above " +
                                          line.substr(0, line.find(' ')) + " BPM, the maximum without truncation.");
}

// The rhythm reads at most two seconds of its beat: a longer file is said to be cut.
void WarnOfALongBeat(BatchHost& host, const Options& o, const RhythmState& run) {
  if (run.beatFileSeconds <= run.beatSeconds) return;
  const auto seconds = [](double s) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, s, std::chars_format::fixed, 1).ptr);
  };
  host.Notice(std::string(kAppTitle), "'" + o.beat + "' is " + seconds(run.beatFileSeconds) +
                                          " s; the rhythm uses its first " + seconds(run.beatSeconds) + " s.");
}

// A minimum above the maximum is taken as the window program takes it: the shapes then run the
// other way. The constant shape does not use them (its own warning says so).
void WarnOfSwappedAmplitudes(BatchHost& host, const Options& o) {
  const auto* final = host.LastClosed<CFinalConsiderationsDlg>();
  if (!final || kAmpShapes.CheckedIn(final->checks) == "constant") return;
  const auto value = [&](int edit) { return static_cast<float>(ParseReal(final->texts.at(edit)).value_or(0)); };
  if (value(CFinalConsiderationsDlg::kMinEdit) <= value(CFinalConsiderationsDlg::kMaxEdit)) return;
  host.Notice(std::string(kAppTitle), Typed({{"--amp-min", &o.ampMin}, {"--amp-max", &o.ampMax}}) +
                                          "the minimum is above the maximum: the increasing shapes decrease, and "
                                          "the decreasing ones increase.");
}

// The projected time as the form shows it, M:SS, with tenths of a second (rounded) below a minute.
std::string ProjectedTime(double seconds) {
  // The branch is chosen after rounding: 59.96 gives 600 tenths and goes to ProjectedTimeText,
  // instead of appearing as 0:60.0. Below that, 7.25 gives 73 tenths and prints as 0:07.3; the
  // extra zero keeps the seconds at two digits.
  const auto tenths = static_cast<std::int64_t>(std::llround(seconds * 10));
  if (tenths >= 600) return ProjectedTimeText(seconds);
  return "0:" + std::string(tenths < 100 ? "0" : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A number as its field holds it: a double, or the single-precision value of a float field.
std::string DoubleIn(const ScriptedHost::ShownForm& form, int edit) {
  return FormatReal(ParseReal(form.texts.at(edit)).value_or(0), 15);
}
std::string FloatIn(const ScriptedHost::ShownForm& form, int edit) {
  // The cast comes before formatting, so digits beyond single precision are not shown as if they
  // were in effect.
  return FormatReal(static_cast<float>(ParseReal(form.texts.at(edit)).value_or(0)), 6);
}

// The plan of a dry run, from the forms as they were left: `name: value` per line. The form's
// projected time is an estimate from the tempos; the length written, beside it, is what the file
// will hold (beats cut short still take their whole length).
void PrintPlan(const ScriptedHost& host, double projectedSeconds, const std::vector<PlannedFile>& planned) {
  const auto* time = host.LastClosed<CTimeParametersDlg>();
  const auto* final = host.LastClosed<CFinalConsiderationsDlg>();
  std::cout << "projected time (as the form shows it): " << ProjectedTime(projectedSeconds) << '\n';
  if (!planned.empty() && planned.front().sampleRate != 0) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.6f",
                  static_cast<double>(planned.front().frames) / planned.front().sampleRate);
    std::cout << "length written: " << seconds << " s\n";
  }
  std::cout
            << "tempo shape: " << kTempoShapes.CheckedIn(time->checks) << '\n'
            << "minimum tempo: " << DoubleIn(*time, CTimeParametersDlg::kMinTempoEdit) << '\n'
            << "maximum tempo: " << DoubleIn(*time, CTimeParametersDlg::kMaxTempoEdit) << '\n';
  if (const auto* placement = host.LastClosed<CMonoToStereoDlg>())
    std::cout << "pan mode: " << kPanModes.CheckedIn(placement->checks) << '\n';
  if (const auto* period = host.LastClosed<CPanPeriodDlg>())
    std::cout << "pan period: " << FormatInteger(ParseInteger(period->texts.at(CPanPeriodDlg::kSamplesEdit)).value_or(0))
              << '\n';
  std::cout << "amplitude shape: " << kAmpShapes.CheckedIn(final->checks) << '\n'
            << "minimum amplitude: " << FloatIn(*final, CFinalConsiderationsDlg::kMinEdit) << '\n'
            << "maximum amplitude: " << FloatIn(*final, CFinalConsiderationsDlg::kMaxEdit) << std::endl;
}

// A stereo beat makes a stereo output, so two-mono output then writes no second file; a beat that
// cannot be read now is taken as mono (the run then says why).
bool StereoBeat(FileSystem& files, const std::string& beat) {
  try {
    // An empty name is never opened; it counts as mono here and is left for the form to judge.
    return !beat.empty() && LayoutOf(files, beat).channels == 2;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

void AddRhythmOptions(CLI::App* command, Action& action) {
  auto o = std::make_shared<Options>();
  command->add_option("BEAT", o->beat, "The sound file holding one beat")->required();
  command->add_option("OUTPUT", o->output, "The file to write, in the format its extension names")->required();
  command->add_option("--output", o->outputKind, "What a mono beat becomes")
      ->check(kOutputKinds.Validator())
      ->default_str("mono")
      ->type_name("KIND");
  command->add_option("--second", o->second, "The second file of two-mono output (default: OUTPUT up to its first '.', then 2.wav)")
      ->type_name("FILE");
  command->add_option("--tempo-shape", o->tempoShape, "How the tempo moves from beat to beat")
      ->check(kTempoShapes.Validator())
      ->default_str("constant")
      ->type_name("SHAPE");
  auto* minTempo =
      command->add_option("--min-tempo", o->minTempo, "Minimum tempo in beats per minute (default: from the beat's length)")
          ->type_name("BPM");
  auto* maxTempo =
      command->add_option("--max-tempo", o->maxTempo, "Maximum tempo in beats per minute (default: twice the minimum)")
          ->type_name("BPM");
  command
      ->add_option("--tempo", o->tempo,
                   "BPM: a steady tempo (linear increase from BPM to BPM unless --tempo-shape says otherwise); "
                   "MIN:MAX: an accelerating rhythm from MIN to MAX (linear increase unless --tempo-shape says otherwise)")
      ->type_name("BPM|MIN:MAX")
      ->excludes(minTempo)
      ->excludes(maxTempo);
  command->add_option("--repetitions", o->repetitions, "Repetitions shown in the form; the run always makes five")
      ->type_name("N");
  auto* quit = command->add_flag("--quit", o->quit, "Quit at the projected time: leave only the header");
  command->add_option("--pan", o->pan, "How a mono beat moves between the channels of stereo or two-mono output")
      ->check(kPanModes.Validator())
      ->default_str("left-to-right")
      ->type_name("MODE");
  command->add_option("--pan-samples", o->panSamples, "Pan period in samples, at least 10 (default: the beat's length)")
      ->type_name("N");
  command->add_option("--pan-seconds", o->panSeconds, "Pan period in seconds, turned into samples at the beat's rate")
      ->type_name("S");
  command->add_option("--amp-shape", o->ampShape, "How the amplitude moves over the output")
      ->check(kAmpShapes.Validator())
      ->default_str("constant")
      ->type_name("SHAPE");
  command->add_option("--amp-min", o->ampMin, "Minimum amplitude factor (default: 0.1)")
      ->type_name("X");
  command->add_option("--amp-max", o->ampMax, "Maximum amplitude factor (default: brings the beat's peak to full scale)")
      ->type_name("X");
  command->add_flag("--play", o->play, "Play the file when it is written");
  o->dryRun.AddTo(*command);
  command->get_option("--dry-run")
      ->description("Answer every form and run every check, print the projected time, the values in effect and "
                    "what would be written, write nothing")
      ->excludes(quit);
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, false);
  command->callback([&action, o, output] {
    action = [o, output] {
      Batch batch(o->output, o->dryRun);
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, o->output);
      const bool twoFiles = o->outputKind == "two-mono" && !StereoBeat(batch.files, o->beat);
      if (twoFiles && (o->output == StandardStreams::kName || o->second == StandardStreams::kName)) {
        batch.host.Notice(std::string(kAppTitle),
                          "--output two-mono writes two files; '-' (standard output) can take only one. See "
                          "'beatloom-cli rhythm --help'.");
        return 2;
      }
      if (!o->beat.empty() && batch.OutputIsAnInput({o->beat}, o->output)) return 1;
      if (twoFiles) {
        const std::string second = o->second.value_or(DefaultSecondName(o->output));
        if (second.empty()) {
          batch.host.Notice(std::string(kAppTitle), "--second '': the second file of two-mono output needs a name.");
          return 1;
        }
        if (batch.OutputIsAnInput({o->beat}, second)) return 1;
        if (second == o->output || batch.files.SameFile(second, o->output)) {
          batch.host.Notice(std::string(kAppTitle),
                            "Cannot write '" + second + "': it is the first output too; choose another name with --second.");
          return 1;
        }
      }
      ScriptForms(batch.host, *o);
      batch.host.retell = [o](const std::string&, const std::string& text) { return Retold(*o, text); };
      batch.process.rhythm.dryRun = o->dryRun.on;
      const Outcome outcome = batch.Run(kCmdGenerateRhythm);
      if (outcome != Outcome::NotWritten) {
        WarnOfUnusedOptions(batch.host, *o);
        WarnOfCutBeats(batch.host, *o, batch.process.rhythm);
        WarnOfSwappedAmplitudes(batch.host, *o);
        WarnOfALongBeat(batch.host, *o, batch.process.rhythm);
      }
      if (outcome == Outcome::Checked) {
        if (!o->dryRun.json) {
          PrintPlan(batch.host, batch.process.rhythm.projectedSeconds, batch.process.rhythm.planned);
          std::cout << '\n';
        }
        PrintPlanned(batch.process.rhythm.planned, o->dryRun.json);
      }
      return batch.Status(outcome, [o] { return "The command ended without writing " + o->output + "."; });
    };
  });
}

}  // namespace beatloom
