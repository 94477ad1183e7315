#include <optional>

#include "read/sound_info.h"
#include "cli/batch.h"
#include "cli/output_options.h"
#include "cli/button_choice.h"
#include "gate/gate_forms.h"
#include "gate/gate_run.h"
#include "host/exchange.h"

namespace beatloom {
namespace {

// Words pair with buttons by position, so reordering one list alone would make a word choose
// another shape.
const ButtonChoice kEnvelopes({"square", "triangular", "sawtooth", "reverse-sawtooth", "sine"},
                              CGateParamsDlg::kEnvelopeButtons);
const ButtonChoice kLayouts({"independent-processed", "independent-integrator", "processed-integrator"},
                            CStereoOutputDlg::kLayoutButtons);

// What the parser fills in. The optional members tell an option left out from one given, and the
// action answers the matching controls only in the second case.
struct Options {
  std::string independent, dependent, output;
  std::optional<std::string> threshold;
  // Must be a word of kEnvelopes, since ButtonFor throws for others. The default_str below changes
  // the help text alone, so the two have to be kept equal.
  std::string envelope = "sine";
  bool reverse = false;
  std::optional<std::string> stereo;
  bool play = false;
  DryRun dryRun;
};

// Sample rate of a file as the gate reads it, or nothing if it cannot be read now.
std::optional<std::uint32_t> RateOf(FileSystem& files, const std::string& name) {
  try {
    return LayoutOf(files, name).sampleRate;
  } catch (const FileError&) {
    // An unreadable file is no error at this point: the caller then drops the comparison of rates.
    return std::nullopt;
  }
}

// "'a.wav' has 2 channels." for each input that is not mono; nothing for one that cannot be read.
std::string NotMono(FileSystem& files, const Options& options) {
  std::string names;
  // Each input has its own try, so one that cannot be read does not hide what is said of the
  // other. With 2 channels in a.wav and 6 in b.wav the result is "'a.wav' has 2 channels. 'b.wav'
  // has 6 channels."
  for (const std::string* name : {&options.independent, &options.dependent}) {
    try {
      const int channels = LayoutOf(files, *name).channels;
      if (channels != 1)
        names += (names.empty() ? "'" : " '") + *name + "' has " + std::to_string(channels) + " channels.";
    } catch (const FileError&) {
    }
  }
  return names;
}

// The runs that end with a drawn text only: a threshold that cancels, or rates that differ.
std::string WhyNotWritten(Batch& batch, const Options& options) {
  // Taken from the gate's parameters and not from the option's text, so it is a number here and
  // exists without --threshold too.
  const std::int32_t threshold = batch.process.gate.params.m_threshold;
  // The first reason that fits is the one given: a cancelling threshold is reported even when the
  // rates differ as well.
  if (threshold >= kCancellingThreshold)
    return "--threshold " + FormatInteger(threshold) + ": " + FormatInteger(kCancellingThreshold) +
           " or more cancels the run.";
  const auto independent = RateOf(batch.files, options.independent);
  const auto dependent = RateOf(batch.files, options.dependent);
  // Both rates must be known. If either file cannot be read now, the general sentence below is
  // used.
  if (independent && dependent && *independent != *dependent)
    return "Sample rates are different: '" + options.independent + "' is " + FormatInteger(*independent) +
           " Hz, '" + options.dependent + "' is " + FormatInteger(*dependent) + " Hz. Program aborted.";
  return "The command ended without writing " + options.output + ".";
}

}  // namespace

void AddGateOptions(CLI::App* command, Action& action) {
  auto options = std::make_shared<Options>();
  command->add_option("INDEPENDENT", options->independent, "The mono sound file whose level opens the gate")
      ->required();
  command->add_option("DEPENDENT", options->dependent, "The mono sound file let through the gate")->required();
  command->add_option("OUTPUT", options->output, "The file to write, in the format its extension names")->required();
  command
      ->add_option("--threshold", options->threshold,
                   "16-bit threshold the level must rise above (default 2000); 32760 or more cancels the run")
      ->type_name("N");
  command->add_option("--envelope", options->envelope, "Shape of each open stretch")
      ->check(kEnvelopes.Validator())
      ->default_str("sine")
      ->type_name("SHAPE");
  command->add_flag("--reverse", options->reverse, "Reverse Gate: shape the closed stretches instead");
  command
      ->add_option("--stereo", options->stereo,
                   "Write a stereo file with this layout (default: a mono file)")
      ->check(kLayouts.Validator())
      ->type_name("LAYOUT");
  command->add_flag("--play", options->play, "Play the output when it is written");
  options->dryRun.AddTo(*command);
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, false);
  command->callback([&action, options, output] {
    action = [options, output] {
      using Dlg = CGateParamsDlg;
      Batch batch(options->output, options->dryRun);
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, options->output);
      if (batch.OutputIsAnInput({options->independent, options->dependent}, options->output)) return 1;
      batch.host.retell = [&batch, options](const std::string& caption, const std::string& text) {
        if (caption == "Input Error") return text + " " + NotMono(batch.files, *options);
        if (caption == "Incomplete File Read") return "'" + options->output + "': " + text;
        return text;
      };
      std::vector<FormAction> params = {FormAction::Type(Dlg::kIndependentEdit, options->independent),
                                        FormAction::Type(Dlg::kDependentEdit, options->dependent),
                                        FormAction::Type(Dlg::kOutputEdit, options->output),
                                        FormAction::Check(kEnvelopes.ButtonFor(options->envelope)),
                                        FormAction::Check(options->stereo ? Dlg::kCombineForStereo
                                                                          : Dlg::kOutputModeFirst)};
      if (options->threshold)
        params.push_back(TypedFrom("--threshold", Dlg::kThresholdEdit, *options->threshold));
      if (options->reverse) params.push_back(FormAction::Check(Dlg::kReverseGateCheck));
      if (options->play && !options->dryRun.on) params.push_back(FormAction::Check(Dlg::kPlayBackCheck));
      batch.host.Script<CGateParamsDlg>(std::move(params));
      if (options->stereo)
        batch.host.Script<CStereoOutputDlg>({FormAction::Check(kLayouts.ButtonFor(*options->stereo))});
      const Outcome outcome = batch.Run(kCmdGate);
      if (options->dryRun.on && outcome == Outcome::Written) PrintPlanned(batch.files.Planned(), options->dryRun.json);
      return batch.Status(outcome, [&] { return WhyNotWritten(batch, *options); });
    };
  });
}

}  // namespace beatloom
