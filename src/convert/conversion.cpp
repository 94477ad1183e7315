#include "convert/conversion.h"

namespace beatloom {

Outcome OnConversion(CommandContext&) { return Outcome::NotWritten; }

}  // namespace beatloom
