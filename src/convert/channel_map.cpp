#include "convert/channel_map.h"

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

}  // namespace

void MixFrames16(std::span<const std::int16_t> in, std::span<std::int16_t> out) {
  MixFrames16(in.data(), out.size(), out.data());
}

}  // namespace beatloom
