#include "cli/command_list.h"

#include "resources/ids.h"

namespace beatloom {

// Declared by hand, so a definition whose parameters differ still compiles here and fails at link
// time.
void AddRhythmOptions(CLI::App* command, Action& action);
void AddGateOptions(CLI::App* command, Action& action);
void AddSequenceOptions(CLI::App* command, Action& action);
void AddConvertOptions(CLI::App* command, Action& action);
void AddInfoOptions(CLI::App* command, Action& action);

const std::vector<CliCommand>& CliCommands() {
  static const std::vector<CliCommand> commands = {
      {"rhythm", "Repeat one beat five times along tempo, amplitude and pan curves.", {kCmdGenerateRhythm},
       AddRhythmOptions},
      {"gate", "Open and close DEPENDENT by the level of INDEPENDENT, shape what passes, write OUTPUT.",
       {kCmdGate}, AddGateOptions},
      {"sequence", "Join 2 to 20 sound files, in order, under the first one's header.", {kCmdAddFile, kCmdCreateFile},
       AddSequenceOptions},
      {"convert", "Turn a mono file into a stereo one, or a stereo file into mono.", {kCmdConversion},
       AddConvertOptions},
      {"info", "Print what sound files are and what the commands read of them.", {}, AddInfoOptions},
  };
  return commands;
}

}  // namespace beatloom
