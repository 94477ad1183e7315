#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/button_choice.h"
#include "rhythm/rhythm_forms.h"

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
const ButtonChoice kAmpShapes(kShapeNames, CFinalConsiderationsDlg::kShapeButtons);

struct Options {
  std::string beat, output;
  std::optional<std::string> outputKind, second, tempoShape, minTempo, maxTempo, repetitions;
  bool quit = false;
  std::optional<std::string> pan, panSamples, panSeconds;
  std::optional<std::string> ampShape, ampMin, ampMax;
  bool play = false;
};

// Each option becomes what a user does in the form it answers; the host presses OK after.
void ScriptForms(ScriptedHost& host, const Options& o) {
  host.Script(103, {FormAction::Type(CFileNamesDlg::kInputEdit, o.beat),
                    FormAction::Type(CFileNamesDlg::kOutputEdit, o.output)});

  std::vector<FormAction> kind;
  if (o.outputKind) kind.push_back(FormAction::Check(kOutputKinds.ButtonFor(*o.outputKind)));
  host.Script(107, kind);

  std::vector<FormAction> second;
  if (o.second) second.push_back(FormAction::Type(CSecondMonoNameDlg::kNameEdit, *o.second));
  host.Script(104, second);

  std::vector<FormAction> time;
  if (o.repetitions) time.push_back(FormAction::Type(CTimeParametersDlg::kRepetitionsEdit, *o.repetitions));
  if (o.tempoShape)
    time.push_back(FormAction::Check(kTempoShapes.ButtonFor(*o.tempoShape)));
  if (o.maxTempo) time.push_back(FormAction::Type(CTimeParametersDlg::kMaxTempoEdit, *o.maxTempo));
  if (o.minTempo) time.push_back(FormAction::Type(CTimeParametersDlg::kMinTempoEdit, *o.minTempo));
  host.Script(106, time);

  std::vector<FormAction> projected;
  if (o.quit) projected.push_back(FormAction::Press(CProjectedTimeDlg::kQuitButton));
  host.Script(111, projected);

  std::vector<FormAction> placement;
  if (o.pan) placement.push_back(FormAction::Check(kPanModes.ButtonFor(*o.pan)));
  host.Script(112, placement);

  std::vector<FormAction> period;
  if (o.panSeconds) period.push_back(FormAction::Type(CPanPeriodDlg::kSecondsEdit, *o.panSeconds));
  if (o.panSamples) period.push_back(FormAction::Type(CPanPeriodDlg::kSamplesEdit, *o.panSamples));
  host.Script(105, period);

  std::vector<FormAction> final;
  if (o.ampShape)
    final.push_back(FormAction::Check(kAmpShapes.ButtonFor(*o.ampShape)));
  if (o.ampMax) final.push_back(FormAction::Type(CFinalConsiderationsDlg::kMaxEdit, *o.ampMax));
  if (o.ampMin) final.push_back(FormAction::Type(CFinalConsiderationsDlg::kMinEdit, *o.ampMin));
  if (o.play) final.push_back(FormAction::Check(CFinalConsiderationsDlg::kPlayCheck));
  host.Script(120, final);
}

}  // namespace

void AddRhythmCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand("rhythm", "Repeat one beat five times along tempo, amplitude and pan curves.");
  auto o = std::make_shared<Options>();
  command->add_option("BEAT", o->beat, "The WAV file holding one beat")->required();
  command->add_option("OUTPUT", o->output, "The WAV file to write")->required();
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
  command->add_option("--min-tempo", o->minTempo, "Minimum tempo in beats per minute (default: from the beat's length)")
      ->type_name("BPM");
  command->add_option("--max-tempo", o->maxTempo, "Maximum tempo in beats per minute (default: twice the minimum)")
      ->type_name("BPM");
  command->add_option("--repetitions", o->repetitions, "Repetitions shown in the form; the run always makes five")
      ->type_name("N");
  command->add_flag("--quit", o->quit, "Quit at the projected time: leave only the header");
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
  command->callback([&action, o] {
    action = [o] {
      Batch batch;
      ScriptForms(batch.host, *o);
      return batch.Run(kCmdGenerateRhythm);
    };
  });
}

}  // namespace beatloom
