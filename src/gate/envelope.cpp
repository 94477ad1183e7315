#include "gate/envelope.h"

#include <cmath>

#include "audio/wav_header.h"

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

// Products in double, left to right as written: x * w * k, sin(w * k) * x.
void ApplyEnvelope(EnvelopeShape shape, float k, std::int64_t n, std::int64_t firstW,
                   std::span<const std::int16_t> x, std::span<std::int16_t> processed) {
  const double kd = k;
  const std::int64_t half = n / 2;
  const std::size_t count = x.size();
  switch (shape) {
    case EnvelopeShape::Triangular:
      for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t w = firstW + static_cast<std::int64_t>(i);
        const std::int64_t rise = w <= half ? w : n - w;
        processed[i] = ToSample16(static_cast<double>(x[i]) * static_cast<double>(rise) * kd);
      }
      break;
    case EnvelopeShape::Sawtooth:
      for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t w = firstW + static_cast<std::int64_t>(i);
        processed[i] = ToSample16(static_cast<double>(x[i]) * static_cast<double>(n - w) * kd);
      }
      break;
    case EnvelopeShape::ReverseSawtooth:
      for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t w = firstW + static_cast<std::int64_t>(i);
        processed[i] = ToSample16(static_cast<double>(x[i]) * static_cast<double>(w) * kd);
      }
      break;
    case EnvelopeShape::Sine:
      for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t w = firstW + static_cast<std::int64_t>(i);
        processed[i] = ToSample16(std::sin(static_cast<double>(w) * kd) * static_cast<double>(x[i]));
      }
      break;
    case EnvelopeShape::Square: break;  // its result is the gated samples of the detection pass
  }
}

}  // namespace beatloom
