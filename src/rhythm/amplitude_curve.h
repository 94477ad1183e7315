#pragma once

#include <cstdint>

#include "rhythm/curve_shape.h"

namespace beatloom {


// The factor every value is scaled by, following a shape between amin and amax over the
// length N of the output, measured in frames.
class AmplitudeCurve {
 public:
  AmplitudeCurve(CurveShape shape, double amin, double amax, std::int64_t length, double pi);

  double AmplitudeFactor(std::int64_t v) const;
  CurveShape Shape() const { return shape_; }

 private:
  CurveShape shape_;
  double amin_, amax_;
  std::int64_t length_;
  double ampSlope_ = 0.0;
  double ampRate_ = 0.0;
};

// The exponential shapes are undefined unless both amplitudes lie above -0.01.
bool AmplitudesFitShape(CurveShape shape, double amin, double amax);

}  // namespace beatloom
