#include "gate/envelope.h"

#include <algorithm>
#include <cmath>

#include "read/widest_vectors.h"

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

// The loops below run over blocks with a 32-bit index, whose conversion to double vector
// instructions have. Frame numbers are whole numbers below 2^53, so first + j is exactly the
// double of the frame number and left - j exactly that of n less it: each lane does the
// products as written, and the bytes are those of one sample at a time. Each loop is built for
// vectors of two, four and eight doubles and takes the widest the processor has; the build
// never contracts a product and a sum into one rounding, so each lane rounds as one sample does.
constexpr std::int64_t kBlock = std::int64_t{1} << 30;

// x * w * k for w = first, first + 1, ...
BEATLOOM_WIDEST_VECTORS
void Rising(double k, double first, const std::int16_t* x, std::int16_t* out, std::int32_t count) {
  for (std::int32_t j = 0; j < count; ++j)
    out[j] = Truncated(static_cast<double>(x[j]) * (first + static_cast<double>(j)) * k);
}

// x * (n - w) * k for w = first, first + 1, ..., with left = n - first.
BEATLOOM_WIDEST_VECTORS
void Falling(double k, double left, const std::int16_t* x, std::int16_t* out, std::int32_t count) {
  for (std::int32_t j = 0; j < count; ++j)
    out[j] = Truncated(static_cast<double>(x[j]) * (left - static_cast<double>(j)) * k);
}

// sin(w * k) * x truncated, exactly as with std::sin, for w = first, first + 1, ... The series
// is within 1e-12 of the sine, so its product with x (|x| <= 32768) lies within 1e-7 of the
// exact one. Truncation never decreases, so where the approximation less and plus kMargin
// truncate alike, the exact product truncates to the same; the few others (next to an integer
// other than 0) get std::sin. Each step runs over a chunk at a time without branches, which
// vector instructions can take.
BEATLOOM_WIDEST_VECTORS
void SineSamples(double k, double first, const std::int16_t* x, std::int16_t* out, std::int32_t count) {
  constexpr double kMargin = 1e-6;
  constexpr std::int32_t kChunk = 512;
  double approximate[kChunk];
  auto unsure = [](double value) {
    return static_cast<std::int32_t>(value - kMargin) ^ static_cast<std::int32_t>(value + kMargin);
  };
  for (std::int32_t done = 0; done < count; done += kChunk) {
    const std::int32_t frames = std::min(kChunk, count - done);
    const double from = first + static_cast<double>(done);
    const std::int16_t* in = x + done;
    std::int16_t* to = out + done;
    for (std::int32_t j = 0; j < frames; ++j)
      approximate[j] = SineNearHalfPi((from + static_cast<double>(j)) * k) * static_cast<double>(in[j]);
    std::int32_t anyUnsure = 0;
    for (std::int32_t j = 0; j < frames; ++j) {
      anyUnsure |= unsure(approximate[j]);
      to[j] = Truncated(approximate[j]);
    }
    if (anyUnsure == 0) continue;
    for (std::int32_t j = 0; j < frames; ++j)
      if (unsure(approximate[j]) != 0)
        to[j] = Truncated(std::sin((from + static_cast<double>(j)) * k) * static_cast<double>(in[j]));
  }
}

// How many of `count` frames from firstW on are under the rising part of the shape: Triangular
// rises while w <= n / 2, then falls; Sawtooth only falls; Sine takes no part.
std::int64_t RisingFrames(EnvelopeShape shape, std::int64_t n, std::int64_t firstW, std::int64_t count) {
  switch (shape) {
    case EnvelopeShape::Triangular: return std::clamp<std::int64_t>(n / 2 - firstW + 1, 0, count);
    case EnvelopeShape::ReverseSawtooth: return count;
    default: return 0;
  }
}

}  // namespace

// Products in double, left to right as written: x * w * k, sin(w * k) * x.
void ApplyEnvelope(EnvelopeShape shape, float k, std::int64_t n, std::int64_t firstW,
                   std::span<const std::int16_t> x, std::span<std::int16_t> processed) {
  const double kd = k;
  const std::int64_t count = static_cast<std::int64_t>(x.size());
  const std::int64_t rising = RisingFrames(shape, n, firstW, count);
  for (std::int64_t done = 0; done < count;) {
    // Within a block, the part before `rising` and the part after it.
    const std::int64_t end = std::min(count, done + kBlock);
    const std::int64_t split = std::clamp(rising, done, end);
    const std::int16_t* in = x.data() + done;
    std::int16_t* out = processed.data() + done;
    const auto before = static_cast<std::int32_t>(split - done), after = static_cast<std::int32_t>(end - split);
    const std::int64_t w = firstW + done;
    switch (shape) {
      case EnvelopeShape::Triangular:
      case EnvelopeShape::Sawtooth:
      case EnvelopeShape::ReverseSawtooth:
        Rising(kd, static_cast<double>(w), in, out, before);
        Falling(kd, static_cast<double>(n - (w + before)), in + before, out + before, after);
        break;
      case EnvelopeShape::Sine: SineSamples(kd, static_cast<double>(w), in, out, before + after); break;
      case EnvelopeShape::Square: break;  // its result is the gated samples of the detection pass
    }
    done = end;
  }
}

}  // namespace beatloom
