#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "io/stream.h"

namespace beatloom {

// The CRC of an Ogg page, its own CRC field taken as 0.
std::uint32_t OggPageCrc(std::span<const std::byte> page);

// Gives every page of the Ogg stream in `file` the serial number `serial`, each CRC made again:
// libsndfile picks the serial at random, so that the same sound would give other bytes on
// every run. Stops at the first bytes that are no whole page.
void SetOggSerial(Stream& file, std::uint32_t serial);

// Where each logical stream of a chained Ogg file begins: 0, then every offset just after a page
// that ends a stream where a page that begins one follows. Stops at the first bytes that are no
// page header.
std::vector<std::uint64_t> OggLinks(Stream& file);

}  // namespace beatloom
