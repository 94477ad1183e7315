/*
 * Computes the factor that scales an output frame, following a shape between two amplitudes. The
 * constructor works out the slope or rate once, and AmplitudeFactor evaluates the shape at a
 * position without changing any state. AmplitudesFitShape has to hold before an exponential curve
 * is built, because the logarithm needs both amplitudes above -0.01.
 */
#include "rhythm/amplitude_curve.h"

#include <cmath>

namespace beatloom {

// For every shape but Constant the length is a divisor, so it must be above 0.
AmplitudeCurve::AmplitudeCurve(CurveShape shape, double amin, double amax, std::int64_t length, double pi)
    : shape_(shape), amin_(amin), amax_(amax), length_(length) {
  const double n = static_cast<double>(length);
  switch (shape) {
    case CurveShape::IncreaseLinear:
    case CurveShape::DecreaseLinear:
      ampSlope_ = (amax - amin) / n;
      break;
    case CurveShape::IncreaseExp:
    case CurveShape::DecreaseExp:
      ampSlope_ = amax - amin;
      // The 0.01 keeps the logarithm defined for a minimum of 0.
      ampRate_ = std::log((amax + 0.01) / (amin + 0.01)) / n;
      break;
    case CurveShape::Sine:
    case CurveShape::Cosine:
      ampSlope_ = amax - amin;
      ampRate_ = pi / n;
      break;
    // Twice the linear slope, since the range is crossed in half the length: 0.2 to 1.0 over 1000
    // frames gives 0.0016, so the factor is 0.6 at frame 250, 1.0 at 500 and 0.6 again at 750.
    case CurveShape::Triangular:
      ampSlope_ = 2 * (amax - amin) / n;
      break;
    default:
      break;
  }
}

double AmplitudeCurve::AmplitudeFactor(std::int64_t v) const {
  const double x = static_cast<double>(v);
  switch (shape_) {
    case CurveShape::IncreaseLinear: return amin_ + ampSlope_ * x;
    case CurveShape::DecreaseLinear: return amax_ - ampSlope_ * x;
    // From 0 to 1 the ratio is 1.01 / 0.01 = 101, so halfway the factor is sqrt(101) * 0.01 -
    // 0.01, about 0.09.
    case CurveShape::IncreaseExp: return std::exp(x * ampRate_) * (amin_ + 0.01) - 0.01;
    case CurveShape::DecreaseExp: return std::exp(-x * ampRate_) * (amax_ + 0.01) - 0.01;
    case CurveShape::Sine: return amin_ + ampSlope_ * std::sin(x * ampRate_);
    case CurveShape::Cosine: return amin_ + ampSlope_ * std::cos(x * ampRate_);
    case CurveShape::Triangular:
      return v < length_ / 2 ? amin_ + ampSlope_ * x : amin_ + ampSlope_ * static_cast<double>(length_ - v);
    default: return 1.0;
  }
}

bool AmplitudesFitShape(CurveShape shape, double amin, double amax) {
  if (shape != CurveShape::IncreaseExp && shape != CurveShape::DecreaseExp) return true;
  // The single-precision -0.01 that the form gives for "-0.01" is refused too.
  constexpr double kLowest = -0.01f;
  return amin > kLowest && amax > kLowest;
}

}  // namespace beatloom
