#include <array>

#include "cli/batch.h"
#include "cli/button_choice.h"
#include "cli/output_options.h"
#include "convert/mono_or_stereo_dlg.h"

namespace beatloom {
namespace {

const ButtonChoice kChannels({"both", "left", "right"},
                             std::array{CMonoOrStereoDlg::kBothChannels, CMonoOrStereoDlg::kLeftOnly,
                                        CMonoOrStereoDlg::kRightOnly});

}  // namespace

void AddConvertCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand("convert", "Turn a mono file into a stereo one, or a stereo file into mono.");
  struct Options {
    std::string input, output, channels = "both";
  };
  auto options = std::make_shared<Options>();
  command->add_option("INPUT", options->input, "The WAV file to read")->required();
  command->add_option("OUTPUT", options->output, "The file to write, in the format its extension names")->required();
  command
      ->add_option("--channels", options->channels,
                   "Where a mono input goes in the stereo output (ignored for a stereo input)")
      ->check(kChannels.Validator())
      ->default_str("both")
      ->type_name("WHERE");
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, true);
  command->callback([&action, options, output] {
    action = [options, output] {
      Batch batch;
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, options->output);
      // INPUT is browsed for, so that it becomes the current input; OUTPUT is typed.
      batch.host.AnswerBrowse(options->input);
      batch.host.Script<CFileNamesDlg>({FormAction::Press(CFileNamesDlg::kInputFileButton),
                                        FormAction::Type(CFileNamesDlg::kOutputEdit, options->output)});
      batch.host.Script<CMonoOrStereoDlg>({FormAction::Check(kChannels.ButtonFor(options->channels))});
      return batch.Status(batch.Run(kCmdConversion));
    };
  });
}

}  // namespace beatloom
