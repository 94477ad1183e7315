#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "rhythm/rhythm_forms.h"

namespace beatloom {
namespace {

// Names of the radio buttons on the command line, in the forms' order.
const std::vector<std::string> kShapeNames = {"constant",     "increase-linear", "decrease-linear", "increase-exp",
                                              "decrease-exp", "sine",            "cosine",          "triangular"};
const std::vector<std::string> kPanNames = {"left-to-right",    "right-to-left", "ping-pong-left", "ping-pong-right",
                                            "ping-pong-center", "scan-left",     "scan-right",     "scan-center"};
const std::vector<std::string> kOutputNames = {"mono", "stereo", "two-mono"};

template <std::size_t N>
int ButtonFor(const std::vector<std::string>& names, const std::array<int, N>& buttons, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return buttons[i];
  return buttons[0];
}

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
  if (o.outputKind) kind.push_back(FormAction::Check(ButtonFor(kOutputNames, CStereoOrMonoDlg::kKindButtons, *o.outputKind)));
  host.Script(107, kind);

  std::vector<FormAction> second;
  if (o.second) second.push_back(FormAction::Type(CSecondMonoNameDlg::kNameEdit, *o.second));
  host.Script(104, second);

  std::vector<FormAction> time;
  if (o.repetitions) time.push_back(FormAction::Type(CTimeParametersDlg::kRepetitionsEdit, *o.repetitions));
  if (o.tempoShape)
    time.push_back(FormAction::Check(ButtonFor(kShapeNames, CTimeParametersDlg::kShapeButtons, *o.tempoShape)));
  if (o.maxTempo) time.push_back(FormAction::Type(CTimeParametersDlg::kMaxTempoEdit, *o.maxTempo));
  if (o.minTempo) time.push_back(FormAction::Type(CTimeParametersDlg::kMinTempoEdit, *o.minTempo));
  host.Script(106, time);

  std::vector<FormAction> projected;
  if (o.quit) projected.push_back(FormAction::Press(CProjectedTimeDlg::kQuitButton));
  host.Script(111, projected);

  std::vector<FormAction> placement;
  if (o.pan) placement.push_back(FormAction::Check(ButtonFor(kPanNames, CMonoToStereoDlg::kModeButtons, *o.pan)));
  host.Script(112, placement);

  std::vector<FormAction> period;
  if (o.panSeconds) period.push_back(FormAction::Type(CPanPeriodDlg::kSecondsEdit, *o.panSeconds));
  if (o.panSamples) period.push_back(FormAction::Type(CPanPeriodDlg::kSamplesEdit, *o.panSamples));
  host.Script(105, period);

  std::vector<FormAction> final;
  if (o.ampShape)
    final.push_back(FormAction::Check(ButtonFor(kShapeNames, CFinalConsiderationsDlg::kShapeButtons, *o.ampShape)));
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
      ->check(CLI::IsMember(kOutputNames))
      ->default_str("mono")
      ->type_name("KIND");
  command->add_option("--second", o->second, "The second file of two-mono output (default: OUTPUT up to its first '.', then 2.wav)")
      ->type_name("FILE");
  command->add_option("--tempo-shape", o->tempoShape, "How the tempo moves from beat to beat")
      ->check(CLI::IsMember(kShapeNames))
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
      ->check(CLI::IsMember(kPanNames))
      ->default_str("left-to-right")
      ->type_name("MODE");
  command->add_option("--pan-samples", o->panSamples, "Pan period in samples, at least 10 (default: the beat's length)")
      ->type_name("N");
  command->add_option("--pan-seconds", o->panSeconds, "Pan period in seconds, turned into samples at the beat's rate")
      ->type_name("S");
  command->add_option("--amp-shape", o->ampShape, "How the amplitude moves over the output")
      ->check(CLI::IsMember(kShapeNames))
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
