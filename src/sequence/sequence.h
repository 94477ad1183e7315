#pragma once

#include "context/context.h"

namespace beatloom {

// Where "Add File" draws the names: x is fixed, y grows by one line a name and is never reset.
inline constexpr int kSequenceTextX = 5;
inline constexpr int kSequenceLineHeight = 16;

// "Add File": one more name on the list of files to join, drawn on the status surface.
Outcome OnAddFile(CommandContext& context);
// "Create File": the listed files joined, in list order, under the first one's header.
Outcome OnCreateFile(CommandContext& context);

}  // namespace beatloom
