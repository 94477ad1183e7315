#include "cli/batch.h"

namespace beatloom {

void AddConvertCommand(CLI::App&, Action&) {}

}  // namespace beatloom
