#pragma once

#include <cstdint>

namespace beatloom {

// The amplitude shapes, in the order of the radio buttons of "Final Considerations".
enum AmplitudeShape : int {
  kConstantAmplitude,
  kAmpIncreaseLinear,
  kAmpDecreaseLinear,
  kAmpIncreaseExp,
  kAmpDecreaseExp,
  kAmpSine,
  kAmpCosine,
  kAmpTriangular,
};

// The factor every value is scaled by, following a shape between amin and amax over the
// length N of the output, measured in frames.
class AmplitudeCurve {
 public:
  AmplitudeCurve(int shape, double amin, double amax, std::int64_t length, double pi);

  double AmplitudeFactor(std::int64_t v) const;
  int Shape() const { return shape_; }

 private:
  int shape_;
  double amin_, amax_;
  std::int64_t length_;
  double ampSlope_ = 0.0;
  double ampRate_ = 0.0;
};

// The exponential shapes are undefined unless both amplitudes lie above -0.01.
bool AmplitudesFitShape(int shape, double amin, double amax);

}  // namespace beatloom
