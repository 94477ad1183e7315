/*
 * Reads the fixed header and measures what follows it.
 */
#include "wav/header_block.h"

namespace beatloom {

HeaderBlock ReadHeaderBlock(Stream& file) {
  HeaderBlock header{};
  file.Seek(0);
  if (file.ReadFull(header) < header.size())
    throw FileError("Cannot read", file.Name(), "too short for a WAV header");
  return header;
}

std::uint64_t ValuesAfterHeader(Stream& file) {
  const std::uint64_t size = file.Size();
  // Compared first because the unsigned subtraction would wrap; a 49-byte file gives 2 values.
  return size > WavHeader::kSize ? (size - WavHeader::kSize) / 2 : 0;
}

}  // namespace beatloom
