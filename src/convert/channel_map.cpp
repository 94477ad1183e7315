#include "convert/channel_map.h"

#include <cstring>

#include "read/widest_vectors.h"

namespace beatloom {
namespace {

// A sum's halves round down below zero and up from it: no branch, so the loop is vectorised.
BEATLOOM_WIDEST_VECTORS
void MixFrames16(const std::int16_t* in, std::size_t frames, std::int16_t* out) {
  for (std::size_t f = 0; f < frames; ++f) {
    const std::int32_t sum = std::int32_t{in[2 * f]} + in[2 * f + 1];
    out[f] = static_cast<std::int16_t>((sum + (sum >= 0)) >> 1);
  }
}

// Two bytes of 24-bit frames that start at an even address, as a vector's buffer does.
using Words [[gnu::may_alias]] = std::uint16_t;

// One channel of 24-bit stereo frames, three words a frame, as 16 bits: its upper two bytes, one
// more where its low byte is past a half, or at a half above zero, short of 32767 (as
// IntToSample16).
BEATLOOM_WIDEST_VECTORS
void NarrowChannel24(const Words* words, std::size_t frames, bool right, std::int16_t* out) {
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint16_t w0 = words[3 * f], w1 = words[3 * f + 1], w2 = words[3 * f + 2];
    const auto high = right ? w2 : static_cast<std::uint16_t>((w0 >> 8) | (w1 << 8));
    const auto low = static_cast<std::uint16_t>((right ? w1 >> 8 : w0 & 0xFF) + (high < 0x8000));
    out[f] = static_cast<std::int16_t>(high + (low > 0x80 && high != 0x7FFF));
  }
}

}  // namespace

void MixFrames16(std::span<const std::int16_t> in, std::span<std::int16_t> out) {
  MixFrames16(in.data(), out.size(), out.data());
}

void NarrowChannel24(std::span<const std::byte> in, int channel, std::span<std::int16_t> out) {
  NarrowChannel24(reinterpret_cast<const Words*>(in.data()), out.size(), channel == 1, out.data());
}

void KeepChannel24(std::span<const std::byte> in, int channel, std::span<std::byte> out) {
  // Four bytes a frame move at once, the fourth overwritten by the next frame's: the last frame,
  // whose fourth is past the ends, moves alone.
  const std::size_t frames = out.size() / 3;
  const std::byte* from = in.data() + 3 * channel;
  for (std::size_t f = 0; f + 1 < frames; ++f) std::memcpy(out.data() + 3 * f, from + 6 * f, 4);
  if (frames > 0) std::memcpy(out.data() + 3 * (frames - 1), from + 6 * (frames - 1), 3);
}

}  // namespace beatloom
