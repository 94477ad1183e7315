#pragma once

#include "commands/context.h"

namespace beatloom {

// "Add File" and "Create File".
Outcome OnAddFile(CommandContext& context);
Outcome OnCreateFile(CommandContext& context);

}  // namespace beatloom
