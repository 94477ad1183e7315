#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "io/stream.h"
#include "wav/wav_header.h"

namespace beatloom {

// The first 44 bytes of `file`, leaving the position after them; a shorter file is refused
// with a FileError naming it.
HeaderBlock ReadHeaderBlock(Stream& file);
// The whole 16-bit values from byte 44 to the end of `file`: a trailing odd byte is not one.
std::uint64_t ValuesAfterHeader(Stream& file);

}  // namespace beatloom
