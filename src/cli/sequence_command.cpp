#include "cli/batch.h"

namespace beatloom {

void AddSequenceCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand("sequence", "Join 2 to 20 WAV files, in order, under the first one's header.");
  struct Options {
    std::string output;
    std::vector<std::string> inputs;
  };
  auto options = std::make_shared<Options>();
  command->add_option("OUTPUT", options->output, "The WAV file to write")->required();
  command->add_option("INPUT", options->inputs, "The WAV files to join, 2 to 20")->required()->expected(2, 20);
  command->callback([&action, options] {
    action = [options] {
      Batch batch;
      // "Add File" for each input, then "Create File", in one process, as a user would.
      for (const auto& input : options->inputs) {
        batch.host.AnswerBrowse(input);
        FindCoreCommand(kCmdAddFile)->run(batch.host, batch.process);
      }
      batch.host.AnswerBrowse(options->output);
      return batch.Report(FindCoreCommand(kCmdCreateFile)->run(batch.host, batch.process));
    };
  });
}

}  // namespace beatloom
