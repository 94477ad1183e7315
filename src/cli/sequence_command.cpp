#include "cli/batch.h"

namespace beatloom {

void AddSequenceCommand(CLI::App&, Action&) {}

}  // namespace beatloom
