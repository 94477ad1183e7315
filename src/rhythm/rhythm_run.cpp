#include "rhythm/rhythm_run.h"

namespace beatloom {

Outcome OnGenerateRhythm(CommandContext&, RhythmState&) { return Outcome::NotWritten; }

}  // namespace beatloom
