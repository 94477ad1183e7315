#include <optional>

#include "cli/batch.h"
#include "cli/button_choice.h"
#include "gate/gate_forms.h"
#include "host/exchange.h"

namespace beatloom {
namespace {

const ButtonChoice kEnvelopes({"square", "triangular", "sawtooth", "reverse-sawtooth", "sine"},
                              CGateParamsDlg::kEnvelopeButtons);
const ButtonChoice kLayouts({"independent-processed", "independent-integrator", "processed-integrator"},
                            CStereoOutputDlg::kLayoutButtons);

}  // namespace

void AddGateCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand(
      "gate", "Open and close DEPENDENT by the level of INDEPENDENT, shape what passes, write OUTPUT.");
  struct Options {
    std::string independent, dependent, output;
    std::optional<std::int32_t> threshold;
    std::string envelope = "sine";
    bool reverse = false;
    std::optional<std::string> stereo;
    bool play = false;
  };
  auto options = std::make_shared<Options>();
  command->add_option("INDEPENDENT", options->independent, "The mono WAV file whose level opens the gate")
      ->required();
  command->add_option("DEPENDENT", options->dependent, "The mono WAV file let through the gate")->required();
  command->add_option("OUTPUT", options->output, "The WAV file to write")->required();
  command->add_option("--threshold", options->threshold, "16-bit threshold the level must rise above (default 2000)");
  command->add_option("--envelope", options->envelope, "Shape of each open stretch")
      ->check(kEnvelopes.Validator())
      ->default_str("sine");
  command->add_flag("--reverse", options->reverse, "Reverse Gate: shape the closed stretches instead");
  command
      ->add_option("--stereo", options->stereo,
                   "Write a stereo file with this layout (default: a mono file)")
      ->check(kLayouts.Validator());
  command->add_flag("--play", options->play, "Play the output when it is written");
  command->callback([&action, options] {
    action = [options] {
      using Dlg = CGateParamsDlg;
      Batch batch;
      std::vector<FormAction> params = {FormAction::Type(Dlg::kIndependentEdit, options->independent),
                                        FormAction::Type(Dlg::kDependentEdit, options->dependent),
                                        FormAction::Type(Dlg::kOutputEdit, options->output),
                                        FormAction::Check(kEnvelopes.ButtonFor(options->envelope)),
                                        FormAction::Check(options->stereo ? Dlg::kCombineForStereo
                                                                          : Dlg::kOutputModeFirst)};
      if (options->threshold)
        params.push_back(FormAction::Type(Dlg::kThresholdEdit, FormatInteger(*options->threshold)));
      if (options->reverse) params.push_back(FormAction::Check(Dlg::kReverseGateCheck));
      if (options->play) params.push_back(FormAction::Check(Dlg::kPlayBackCheck));
      batch.host.Script(122, std::move(params));
      if (options->stereo) batch.host.Script(123, {FormAction::Check(kLayouts.ButtonFor(*options->stereo))});
      return batch.Run(kCmdGate);
    };
  });
}

}  // namespace beatloom
