#pragma once

#include "commands/context.h"

namespace beatloom {

// "Conversion".
Outcome OnConversion(CommandContext& context);

}  // namespace beatloom
