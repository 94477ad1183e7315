#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "io/planned_file.h"

namespace beatloom {

// The options of a dry run, which every command takes: --dry-run, and --json beside it or alone,
// for the report of a real run.
struct DryRun {
  bool on = false;
  bool json = false;
  std::string command;  // the command's name, for the report

  void AddTo(CLI::App& command);
};

// What a dry run would have written: for each file `name: value` per line (file, channels,
// sample rate, frames, duration, bytes), a blank line between files; or one JSON array of one
// object per file.
void PrintPlanned(const std::vector<PlannedFile>& files, bool json);

}  // namespace beatloom
