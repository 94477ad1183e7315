#include "io/ogg_pages.h"

#include <array>
#include <cstring>
#include <vector>

namespace beatloom {

std::uint32_t OggPageCrc(std::span<const std::byte> page) {
  // Polynomial 0x04C11DB7, most significant bit first, no reflection, starting at 0.
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto b = (i >= 22 && i < 26) ? 0u : std::to_integer<std::uint32_t>(page[i]);
    crc ^= b << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

void SetOggSerial(Stream& file, std::uint32_t serial) {
  const std::uint64_t size = file.Size();
  std::vector<std::byte> page;
  for (std::uint64_t at = 0; size - at >= 27;) {
    page.resize(27);
    file.Seek(at);
    if (file.ReadFull(page) < page.size() || std::memcmp(page.data(), "OggS", 4) != 0) return;
    const std::size_t segments = std::to_integer<std::size_t>(page[26]);
    page.resize(27 + segments);
    if (file.ReadFull(std::span(page).subspan(27)) < segments) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += std::to_integer<std::size_t>(page[27 + i]);
    page.resize(27 + segments + body);
    if (file.ReadFull(std::span(page).subspan(27 + segments)) < body) return;
    for (int k = 0; k < 4; ++k) page[14 + k] = static_cast<std::byte>(serial >> (8 * k) & 0xFF);
    const std::uint32_t crc = OggPageCrc(page);
    for (int k = 0; k < 4; ++k) page[22 + k] = static_cast<std::byte>(crc >> (8 * k) & 0xFF);
    file.Seek(at + 14);
    file.Write(std::span<const std::byte>(page).subspan(14, 12));
    at += page.size();
  }
}

}  // namespace beatloom
