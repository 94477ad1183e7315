#include "cli/output_options.h"

#include <sndfile.h>

#include <string>
#include <vector>

#include "cli/button_choice.h"
#include "resources/strings.h"

namespace beatloom {

void AddOutputOptions(CLI::App& command, const std::shared_ptr<OutputChoice>& choice, bool movesFrames) {
  std::vector<std::string> names;
  for (const OutputFormat& format : OutputFormats()) names.emplace_back(format.name);
  command
      .add_option("--format", choice->format,
                  "Write the output in this format, whatever its name's extension (default: from the extension)")
      ->check(CLI::IsMember(names, CLI::ignore_case))
      ->type_name("FORMAT");
  command
      .add_option_function<double>(
          "--quality", [choice](double quality) { choice->quality = quality; },
          "0 to 1: the quality of a lossy output (1 best), the compression of FLAC (1 smallest); default: "
          "libsndfile's")
      ->check(CLI::Range(0.0, 1.0))
      ->type_name("Q");
  if (!movesFrames) return;
  command
      .add_option_function<std::string>(
          "--bits", [choice](const std::string& bits) { choice->bits = WidthNamed(bits); },
          "The output's samples where its format holds them (default: the input's own)")
      ->check(OneOf({"16", "24", "32", "float"}))
      ->type_name("BITS");
  command.add_flag_callback(
      "--no-rf64", [choice] { choice->rf64 = false; },
      "Refuse a WAV output past 4 GiB instead of writing it as RF64");
  command
      .add_option_function<std::uint32_t>(
          "--rate", [choice](std::uint32_t rate) { choice->rate = rate; },
          "Resample the output to HZ frames a second, every channel at its own resolution (default: the input's "
          "rate, or the nearest above it that the format takes)")
      ->check(CLI::Range(1u, 2147483647u))
      ->type_name("HZ");
}

// A format given by --format wins over the extension, so the output's name is looked up only when
// none was given.
void WarnOfUnusedOutputOptions(BatchHost& host, const OutputChoice& choice, const std::string& outputName) {
  const OutputFormat* format = choice.format.empty() ? FormatOfName(outputName) : FormatNamed(choice.format);
  if (!format) return;  // refused by the run
  const std::string words(format->words);
  // FLAC is exempt although it is not lossy, because there the number sets the compression.
  if (choice.quality && !format->lossy && format->container != SF_FORMAT_FLAC)
    host.Notice(std::string(kAppTitle), "--quality cannot change the run: " + words + " takes no quality.");
  if (choice.bits && format->lossy)
    host.Notice(std::string(kAppTitle), "--bits cannot change the run: " + words + " keeps no bits of its own.");
}

}  // namespace beatloom
