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

std::vector<std::uint64_t> OggLinks(Stream& file) {
  constexpr auto kBeginsStream = std::byte{2};
  constexpr auto kEndsStream = std::byte{4};
  std::vector<std::uint64_t> links{0};
  const std::uint64_t size = file.Size();
  bool ended = false;  // the page before ended a stream
  std::array<std::byte, 27 + 255> header;
  for (std::uint64_t at = 0; size - at >= 27;) {
    file.Seek(at);
    const std::size_t got = file.ReadFull(header);
    if (got < 27 || std::memcmp(header.data(), "OggS", 4) != 0) break;
    const std::size_t segments = std::to_integer<std::size_t>(header[26]);
    if (got < 27 + segments) break;
    if (ended && (header[5] & kBeginsStream) != std::byte{0}) links.push_back(at);
    ended = (header[5] & kEndsStream) != std::byte{0};
    std::uint64_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += std::to_integer<std::uint64_t>(header[27 + i]);
    if (length > size - at) break;
    at += length;
  }
  file.Seek(0);
  return links;
}

}  // namespace beatloom
