#pragma once

#include <memory>

#include <CLI/CLI.hpp>

#include "io/output_format.h"
#include "cli/batch.h"

namespace beatloom {

// --format and --quality on every command that writes; where frames are moved, not computed,
// --bits, --no-rf64 and --rate too. The answers land in `choice`.
void AddOutputOptions(CLI::App& command, const std::shared_ptr<OutputChoice>& choice, bool movesFrames);
// Warns of an option that cannot change the output `outputName`: --quality for a format that
// takes none, --bits for a lossy one. The run goes on.
void WarnOfUnusedOutputOptions(BatchHost& host, const OutputChoice& choice, const std::string& outputName);

}  // namespace beatloom
