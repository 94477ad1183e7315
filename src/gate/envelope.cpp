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
// the exact one: unless that is within kMargin of an integer, where truncation could tip, both
// truncate alike; the few that are get std::sin. Each step runs over a chunk at a time without
// branches, which vector instructions can take.
void SineSamples(double k, std::int64_t firstW, const std::int16_t* x, std::int16_t* out, std::int64_t count) {
  constexpr double kMargin = 1e-6;
  constexpr std::int32_t kChunk = 512;
  double approximate[kChunk];
  for (std::int64_t done = 0; done < count; done += kChunk) {
    const auto frames = static_cast<std::int32_t>(std::min<std::int64_t>(kChunk, count - done));
    // Whole numbers below 2^53: first + j is exactly the double of firstW + done + j.
    const auto first = static_cast<double>(firstW + done);
    const std::int16_t* in = x + done;
    std::int16_t* to = out + done;
    for (std::int32_t j = 0; j < frames; ++j)
      approximate[j] = SineNearHalfPi((first + static_cast<double>(j)) * k) * static_cast<double>(in[j]);
    // First whether any lies near an integer: adding and taking away 1.5 * 2^52 rounds to the
    // nearest one, exactly, for magnitudes far below 2^51.
    constexpr double kRounder = 6755399441055744.0;
    std::int64_t unsure = 0;
    for (std::int32_t j = 0; j < frames; ++j) {
      const double nearest = (approximate[j] + kRounder) - kRounder;
      unsure |= std::fabs(approximate[j] - nearest) <= kMargin;
    }
    for (std::int32_t j = 0; j < frames; ++j)
      to[j] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(approximate[j]))));
    if (!unsure) continue;
    for (std::int32_t j = 0; j < frames; ++j) {
      const double nearest = (approximate[j] + kRounder) - kRounder;
      if (std::fabs(approximate[j] - nearest) <= kMargin)
        to[j] = Truncated(std::sin((first + static_cast<double>(j)) * k) * static_cast<double>(in[j]));
    }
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
