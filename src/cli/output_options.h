#pragma once

#include <memory>

#include <CLI/CLI.hpp>

#include "audio/output_format.h"

namespace beatloom {

// --format and --quality on every command that writes; where frames are moved, not computed,
// --bits and --no-rf64 too. The answers land in `choice`.
void AddOutputOptions(CLI::App& command, const std::shared_ptr<OutputChoice>& choice, bool movesFrames);

}  // namespace beatloom
