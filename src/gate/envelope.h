#pragma once

#include <cstdint>
#include <span>

namespace beatloom {

// The form's envelope choice, in the order of its radio buttons.
enum class EnvelopeShape { Square = 0, Triangular = 1, Sawtooth = 2, ReverseSawtooth = 3, Sine = 4 };

// The shape of a radio index; an index of no button (none checked) is taken as Sine, the preset.
EnvelopeShape EnvelopeFromIndex(int index);

// k of an active segment of n frames, computed once and held as a 32-bit float.
float EnvelopeCoefficient(EnvelopeShape shape, std::int64_t n, double pi);

// The processed samples of frames firstW, firstW + 1, ... (positions 1 .. n in the segment) of
// an active segment of n frames; x holds their dependent samples.
void ApplyEnvelope(EnvelopeShape shape, float k, std::int64_t n, std::int64_t firstW,
                   std::span<const std::int16_t> x, std::span<std::int16_t> processed);

// sin(t) for 0 <= t <= pi (a little beyond is fine), within 1e-12; the envelope checks each
// sample it gives against the exact sine's truncation.
inline double SineNearHalfPi(double t) {
  // cos(u) = 1 - u^2/2! + u^4/4! - ... to u^16; the next term is below 6e-13 for |u| <= pi/2.
  constexpr double kHalfPi = 1.57079632679489661923;
  const double u = t - kHalfPi;
  const double v = u * u;
  double sum = 1.0 / 20922789888000.0;       // 1/16!
  sum = sum * v - 1.0 / 87178291200.0;       // 1/14!
  sum = sum * v + 1.0 / 479001600.0;         // 1/12!
  sum = sum * v - 1.0 / 3628800.0;           // 1/10!
  sum = sum * v + 1.0 / 40320.0;             // 1/8!
  sum = sum * v - 1.0 / 720.0;               // 1/6!
  sum = sum * v + 1.0 / 24.0;                // 1/4!
  sum = sum * v - 1.0 / 2.0;                 // 1/2!
  return sum * v + 1.0;
}

}  // namespace beatloom
