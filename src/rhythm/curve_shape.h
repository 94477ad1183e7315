#pragma once

namespace beatloom {

// How a tempo or an amplitude moves over the output: the eight choices that "Enter Time
// Parameters" and "Final Considerations" both list, in the order of their radio buttons.
enum class CurveShape {
  Constant,
  IncreaseLinear,
  DecreaseLinear,
  IncreaseExp,
  DecreaseExp,
  Sine,
  Cosine,
  Triangular,
};

// The shape of a radio index; an index of no button is the first, Constant.
inline CurveShape CurveShapeFromIndex(int index) {
  return index >= 0 && index <= 7 ? static_cast<CurveShape>(index) : CurveShape::Constant;
}

}  // namespace beatloom
