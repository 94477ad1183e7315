#include "cli/batch.h"

namespace beatloom {

void AddGateCommand(CLI::App&, Action&) {}

}  // namespace beatloom
