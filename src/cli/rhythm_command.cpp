#include "cli/batch.h"

namespace beatloom {

void AddRhythmCommand(CLI::App&, Action&) {}

}  // namespace beatloom
