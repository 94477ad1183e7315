#include <map>
#include <optional>

#include "cli/batch.h"
#include "gate/gate_forms.h"
#include "host/exchange.h"

namespace beatloom {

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
      ->check(CLI::IsMember({"square", "triangular", "sawtooth", "reverse-sawtooth", "sine"}))
      ->default_str("sine");
  command->add_flag("--reverse", options->reverse, "Reverse Gate: shape the closed stretches instead");
  command
      ->add_option("--stereo", options->stereo,
                   "Write a stereo file with this layout (default: a mono file)")
      ->check(CLI::IsMember({"independent-processed", "independent-integrator", "processed-integrator"}));
  command->add_flag("--play", options->play, "Play the output when it is written");
  command->callback([&action, options] {
    action = [options] {
      using Dlg = CGateParamsDlg;
      static const std::map<std::string, int> envelopes = {
          {"square", Dlg::kEnvelopeButtons[0]},     {"triangular", Dlg::kEnvelopeButtons[1]},
          {"sawtooth", Dlg::kEnvelopeButtons[2]},   {"reverse-sawtooth", Dlg::kEnvelopeButtons[3]},
          {"sine", Dlg::kEnvelopeButtons[4]}};
      static const std::map<std::string, int> layouts = {
          {"independent-processed", CStereoOutputDlg::kLayoutButtons[0]},
          {"independent-integrator", CStereoOutputDlg::kLayoutButtons[1]},
          {"processed-integrator", CStereoOutputDlg::kLayoutButtons[2]}};
      Batch batch;
      std::vector<FormAction> params = {FormAction::Type(Dlg::kIndependentEdit, options->independent),
                                        FormAction::Type(Dlg::kDependentEdit, options->dependent),
                                        FormAction::Type(Dlg::kOutputEdit, options->output),
                                        FormAction::Check(envelopes.at(options->envelope)),
                                        FormAction::Check(options->stereo ? Dlg::kCombineForStereo
                                                                          : Dlg::kOutputModeFirst)};
      if (options->threshold)
        params.push_back(FormAction::Type(Dlg::kThresholdEdit, FormatInteger(*options->threshold)));
      if (options->reverse) params.push_back(FormAction::Check(Dlg::kReverseGateCheck));
      if (options->play) params.push_back(FormAction::Check(Dlg::kPlayBackCheck));
      batch.host.Script(122, std::move(params));
      if (options->stereo) batch.host.Script(123, {FormAction::Check(layouts.at(*options->stereo))});
      return batch.Run(kCmdGate);
    };
  });
}

}  // namespace beatloom
