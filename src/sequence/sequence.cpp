#include "sequence/sequence.h"

namespace beatloom {

Outcome OnAddFile(CommandContext&) { return Outcome::NotWritten; }
Outcome OnCreateFile(CommandContext&) { return Outcome::NotWritten; }

}  // namespace beatloom
