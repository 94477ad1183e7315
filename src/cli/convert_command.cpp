#include <array>
#include <optional>

#include "read/sound_info.h"
#include "cli/batch.h"
#include "cli/button_choice.h"
#include "cli/output_options.h"
#include "convert/mono_or_stereo_dlg.h"
#include "convert/stereo_to_mono_dlg.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

// The answers of "Mono or Stereo?" for a mono input and of "Stereo to Mono?" for a stereo one.
const ButtonChoice kMonoChoices({"both", "left", "right"},
                                std::array{CMonoOrStereoDlg::kBothChannels, CMonoOrStereoDlg::kLeftOnly,
                                           CMonoOrStereoDlg::kRightOnly});
// "left" and "right" stand in both tables for different buttons, while "both" and "mix" stand in
// one each. ButtonFor throws for a word its table lacks, so the action tests the word before each
// lookup.
const ButtonChoice kStereoChoices({"left", "right", "mix"},
                                  std::array{CStereoToMonoDlg::kLeftOnly, CStereoToMonoDlg::kRightOnly,
                                             CStereoToMonoDlg::kMix});

// The channel count the conversion will read, or nothing when the input cannot be read now (the
// run then says why).
std::optional<int> ChannelsOf(FileSystem& files, const std::string& name) {
  try {
    return LayoutOf(files, name).channels;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace

void AddConvertOptions(CLI::App* command, Action& action) {
  struct Options {
    std::string input, output;
    std::optional<std::string> channels;
    DryRun dryRun;
  };
  auto options = std::make_shared<Options>();
  command->add_option("INPUT", options->input, "The sound file to read")->required();
  command->add_option("OUTPUT", options->output, "The file to write, in the format its extension names")->required();
  command
      ->add_option("--channels", options->channels,
                   "Where a mono input goes in the stereo output (both, left or right; default both), or what "
                   "the mono output keeps of a stereo input (left, right or mix, their mean; default left)")
      ->check(OneOf({"both", "left", "right", "mix"}))
      ->type_name("WHICH");
  options->dryRun.AddTo(*command);
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, true);
  command->callback([&action, options, output] {
    action = [options, output] {
      Batch batch(options->output, options->dryRun);
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, options->output);
      if (batch.OutputIsAnInput({options->input}, options->output)) return 1;
      const std::optional<int> channels = ChannelsOf(batch.files, options->input);
      const std::string& chosen = options->channels.value_or(channels == 1 ? "both" : "left");
      if (channels == 1 && chosen == "mix") {
        batch.host.Notice(std::string(kAppTitle), "--channels mix: '" + options->input +
                                                      "' is mono; a mono input takes both, left or right. See "
                                                      "'beatloom-cli convert --help'.");
        return 2;
      }
      if (channels && channels != 1 && chosen == "both")
        batch.host.Notice(std::string(kAppTitle), "--channels both cannot change the run: '" + options->input +
                                                      "' is stereo, and its mono output keeps the left channel; "
                                                      "choose left, right or mix.");
      // INPUT is browsed for, so that it becomes the current input; OUTPUT is typed.
      batch.host.AnswerBrowse(options->input);
      batch.host.Script<CFileNamesDlg>({FormAction::Press(CFileNamesDlg::kInputFileButton),
                                        FormAction::Type(CFileNamesDlg::kOutputEdit, options->output)});
      if (chosen != "mix") batch.host.Script<CMonoOrStereoDlg>({FormAction::Check(kMonoChoices.ButtonFor(chosen))});
      if (chosen != "both") batch.host.Script<CStereoToMonoDlg>({FormAction::Check(kStereoChoices.ButtonFor(chosen))});
      const Outcome outcome = batch.Run(kCmdConversion);
      if (options->dryRun.on && outcome == Outcome::Written) PrintPlanned(batch.files.Planned(), options->dryRun.json);
      return batch.Status(outcome);
    };
  });
}

}  // namespace beatloom
