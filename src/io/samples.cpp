/*
 * Moves 16-bit samples between memory and streams that hold them little-endian, swapping bytes
 * only on big-endian machines.
 */
#include "io/samples.h"

#include <array>
#include <bit>
#include <cstring>

namespace beatloom {
namespace {

constexpr std::size_t kBlockValues = 1 << 15;

void SwapIfBigEndian(std::span<std::int16_t> values) {
  if constexpr (std::endian::native == std::endian::big) {
    for (auto& v : values) {
      auto u = static_cast<std::uint16_t>(v);
      v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
    }
  }
}

}  // namespace

std::size_t ReadSamples(Stream& from, std::span<std::int16_t> into) {
  auto bytes = std::as_writable_bytes(into);
  std::size_t got = from.ReadFull(bytes);
  // An odd last byte is read but not counted: 7 bytes give 3 values.
  std::size_t values = got / 2;
  SwapIfBigEndian(into.first(values));
  return values;
}

void WriteSamples(Stream& to, std::span<const std::int16_t> values) {
  if constexpr (std::endian::native == std::endian::little) {
    to.Write(std::as_bytes(values));
  } else {
    // The caller's values are const, so they are swapped in a copy, 32768 at a time, which bounds
    // the stack used to 64 KiB whatever the length.
    std::array<std::int16_t, kBlockValues> block;
    while (!values.empty()) {
      std::size_t n = std::min(values.size(), block.size());
      std::memcpy(block.data(), values.data(), n * 2);
      SwapIfBigEndian(std::span(block).first(n));
      to.Write(std::as_bytes(std::span(block).first(n)));
      values = values.subspan(n);
    }
  }
}

}  // namespace beatloom
