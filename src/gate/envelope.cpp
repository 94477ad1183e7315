#include "gate/envelope.h"

#include <algorithm>
#include <cmath>

namespace beatloom {

EnvelopeShape EnvelopeFromIndex(int index) {
  return index >= 0 && index <= 4 ? static_cast<EnvelopeShape>(index) : EnvelopeShape::Sine;
}

float EnvelopeCoefficient(EnvelopeShape shape, std::int64_t n, double pi) {
  const auto frames = static_cast<double>(n);
  switch (shape) {
    case EnvelopeShape::Triangular: return static_cast<float>(2.0 / frames);
    case EnvelopeShape::Sawtooth:
    case EnvelopeShape::ReverseSawtooth: return static_cast<float>(1.0 / frames);
    case EnvelopeShape::Sine: return static_cast<float>(pi / frames);
    case EnvelopeShape::Square: break;
  }
  return 1.0f;
}

namespace {

// ToSample16 for the envelopes' values: their gain never exceeds 1 by more than a float's
// rounding, so they fit 32 bits, whose truncation the compiler can do for several at once.
inline std::int16_t Truncated(double value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value))));
}

// sin(w * k) * x truncated, exactly as with std::sin, for frames firstW, firstW + 1, ... The
// series is within 1e-12 of the sine, so its product with x (|x| <= 32768) lies within 1e-7 of
// the exact one. Truncation never decreases, so where the approximation less and plus kMargin
// truncate alike, the exact product truncates to the same; the few others (next to an integer
// other than 0) get std::sin. Each step runs over a chunk at a time without branches, which
// vector instructions can take.
void SineSamples(double k, std::int64_t firstW, const std::int16_t* x, std::int16_t* out, std::int64_t count) {
  constexpr double kMargin = 1e-6;
  constexpr std::int32_t kChunk = 512;
  double approximate[kChunk];
  auto unsure = [](double value) {
    return static_cast<std::int32_t>(value - kMargin) ^ static_cast<std::int32_t>(value + kMargin);
  };
  for (std::int64_t done = 0; done < count; done += kChunk) {
    const auto frames = static_cast<std::int32_t>(std::min<std::int64_t>(kChunk, count - done));
    // Whole numbers below 2^53: first + j is exactly the double of firstW + done + j.
    const auto first = static_cast<double>(firstW + done);
    const std::int16_t* in = x + done;
    std::int16_t* to = out + done;
    for (std::int32_t j = 0; j < frames; ++j)
      approximate[j] = SineNearHalfPi((first + static_cast<double>(j)) * k) * static_cast<double>(in[j]);
    std::int32_t anyUnsure = 0;
    for (std::int32_t j = 0; j < frames; ++j) {
      anyUnsure |= unsure(approximate[j]);
      to[j] = Truncated(approximate[j]);
    }
    if (anyUnsure == 0) continue;
    for (std::int32_t j = 0; j < frames; ++j)
      if (unsure(approximate[j]) != 0)
        to[j] = Truncated(std::sin((first + static_cast<double>(j)) * k) * static_cast<double>(in[j]));
  }
}

}  // namespace

// Products in double, left to right as written: x * w * k, sin(w * k) * x.
void ApplyEnvelope(EnvelopeShape shape, float k, std::int64_t n, std::int64_t firstW,
                   std::span<const std::int16_t> x, std::span<std::int16_t> processed) {
  const double kd = k;
  const std::int64_t count = static_cast<std::int64_t>(x.size());
  const std::int16_t* in = x.data();
  std::int16_t* out = processed.data();
  switch (shape) {
    case EnvelopeShape::Triangular: {
      // Rising while w <= n / 2, then falling.
      const std::int64_t rising = std::clamp<std::int64_t>(n / 2 - firstW + 1, 0, count);
      for (std::int64_t i = 0; i < rising; ++i)
        out[i] = Truncated(static_cast<double>(in[i]) * static_cast<double>(firstW + i) * kd);
      for (std::int64_t i = rising; i < count; ++i)
        out[i] = Truncated(static_cast<double>(in[i]) * static_cast<double>(n - (firstW + i)) * kd);
      break;
    }
    case EnvelopeShape::Sawtooth:
      for (std::int64_t i = 0; i < count; ++i)
        out[i] = Truncated(static_cast<double>(in[i]) * static_cast<double>(n - (firstW + i)) * kd);
      break;
    case EnvelopeShape::ReverseSawtooth:
      for (std::int64_t i = 0; i < count; ++i)
        out[i] = Truncated(static_cast<double>(in[i]) * static_cast<double>(firstW + i) * kd);
      break;
    case EnvelopeShape::Sine:
      SineSamples(kd, firstW, in, out, count);
      break;
    case EnvelopeShape::Square: break;  // its result is the gated samples of the detection pass
  }
}

}  // namespace beatloom
