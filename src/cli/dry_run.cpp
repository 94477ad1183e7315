#include "cli/dry_run.h"

#include <cstdio>
#include <iostream>

#include "cli/names_as_text.h"

namespace beatloom {
namespace {

// Seconds with six decimals, as info gives a duration; none for a rate of 0.
std::string Duration(const PlannedFile& file, const char* none) {
  if (file.sampleRate == 0) return none;
  char text[64];
  // The cast keeps the fraction: 66150 frames at 44100 Hz give "1.500000".
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(file.frames) / file.sampleRate);
  return text;
}

}  // namespace

void DryRun::AddTo(CLI::App& command) {
  command.add_flag("--dry-run", on,
                   "Read and check every input and answer, print what would be written, write nothing");
  command.add_flag("--json", json,
                   "Print what was written (with --dry-run: what would be) as JSON on standard output, the texts "
                   "drawn on standard error");
  this->command = command.get_name();
}

void PrintPlanned(const std::vector<PlannedFile>& files, bool json) {
  if (json) {
    std::cout << "[";
    // An empty list skips the loop and still prints "[]", which is valid JSON.
    for (std::size_t i = 0; i < files.size(); ++i) {
      const PlannedFile& file = files[i];
      std::cout << (i ? ",\n " : "") << "{\"file\": " << JsonString(file.name) << ", \"channels\": " << file.channels
                << ", \"sample_rate\": " << file.sampleRate << ", \"frames\": " << file.frames
                << ", \"duration\": " << Duration(file, "null")
                << ", \"bytes\": " << (file.bytes ? std::to_string(*file.bytes) : "null") << "}";
    }
    std::cout << "]" << std::endl;
    return;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PlannedFile& file = files[i];
    // Each record ends its own last line, so one more line end before the second and later ones
    // makes the blank line.
    std::cout << (i ? "\n" : "") << "file: " << Printable(file.name) << "\nchannels: " << file.channels
              << "\nsample rate: " << file.sampleRate << "\nframes: " << file.frames;
    if (file.sampleRate != 0) std::cout << "\nduration: " << Duration(file, "");
    if (file.bytes) std::cout << "\nbytes: " << *file.bytes;
    std::cout << std::endl;
  }
}

}  // namespace beatloom
