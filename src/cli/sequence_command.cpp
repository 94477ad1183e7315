#include "cli/batch.h"
#include "cli/output_options.h"

namespace beatloom {
namespace {

// The list of names is shown as it is typed, not as CLI11's "(3x)".
class NamesAsTyped : public CLI::Formatter {
 public:
  std::string make_option_usage(const CLI::Option* option) const override { return option->get_name(); }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_positional() ? "" : Formatter::make_option_opts(option);
  }
};

}  // namespace

void AddSequenceCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand("sequence", "Join 2 to 20 WAV files, in order, under the first one's header.");
  // The output comes last, as for every other command: one list, split after parsing.
  auto names = std::make_shared<std::vector<std::string>>();
  command->formatter(std::make_shared<NamesAsTyped>());
  command->add_option("INPUT INPUT [INPUT...] OUTPUT", *names, "The files to join, 2 to 20 in order, then the file to write, in the format its extension names")
      ->required()
      ->expected(3, 21);
  auto output = std::make_shared<OutputChoice>();
  AddOutputOptions(*command, output, true);
  command->callback([&action, names, output] {
    action = [names, output] {
      Batch batch;
      batch.process.output = *output;
      WarnOfUnusedOutputOptions(batch.host, *output, names->back());
      // "Add File" for each input, then "Create File", in one process, as a user would.
      for (auto input = names->begin(); input + 1 != names->end(); ++input) {
        batch.host.AnswerBrowse(*input);
        batch.Run(kCmdAddFile);
      }
      batch.host.AnswerBrowse(names->back());
      return batch.Status(batch.Run(kCmdCreateFile));
    };
  });
}

}  // namespace beatloom
