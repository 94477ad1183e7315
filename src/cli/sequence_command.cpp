#include "cli/batch.h"
#include "cli/help_format.h"
#include "cli/output_options.h"

namespace beatloom {
namespace {

// The list of names is shown as it is typed, not as CLI11's "(3x)".
class NamesAsTyped : public HelpFormat {
 public:
  std::string make_option_usage(const CLI::Option* option) const override { return option->get_name(); }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_positional() ? "" : HelpFormat::make_option_opts(option);
  }
};

}  // namespace

void AddSequenceOptions(CLI::App* command, Action& action) {
  // The output comes last, as for every other command: one list, split after parsing.
  auto names = std::make_shared<std::vector<std::string>>();
  auto dryRun = std::make_shared<DryRun>();
  command->formatter(std::make_shared<NamesAsTyped>());
  command->add_option("INPUT INPUT [INPUT...] OUTPUT", *names, "The files to join, 2 to 20 in order, then the file to write, in the format its extension names")
      ->required()
      ->expected(3, 21);
  dryRun->AddTo(*command);
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, true);
  command->add_flag("--resample", output->resample,
                    "Join inputs of other rates than the first one's at its rate, each resampled (default: their "
                    "frames are joined as they are, and play at another speed)");
  command->callback([&action, names, dryRun, output] {
    action = [names, dryRun, output] {
      Batch batch(names->back(), *dryRun);
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, names->back());
      // "Add File" for each input, then "Create File", in one process, as a user would.
      for (auto input = names->begin(); input + 1 != names->end(); ++input) {
        batch.host.AnswerBrowse(*input);
        batch.Run(kCmdAddFile);
      }
      batch.host.AnswerBrowse(names->back());
      const Outcome outcome = batch.Run(kCmdCreateFile);
      if (dryRun->on && outcome == Outcome::Written) PrintPlanned(batch.files.Planned(), dryRun->json);
      return batch.Status(outcome);
    };
  });
}

}  // namespace beatloom
