#pragma once

#include "rhythm/curve_shape.h"

namespace beatloom {

// How the tempo moves over `beats` beats between a minimum and a maximum, in beats per minute.
class TempoCurve {
 public:
  TempoCurve(CurveShape shape, double min, double max, int beats, double pi);

  CurveShape Shape() const { return shape_; }
  double Min() const { return min_; }
  double Max() const { return max_; }
  int Beats() const { return beats_; }
  // The projected length of the beats in seconds.
  double TotalTime() const;
  double StartTempo() const;
  // The tempo of beat k + 1, after beat k was written at `tempo`.
  double NextTempo(double tempo, int k) const;

 private:
  CurveShape shape_;
  double min_;
  double max_;
  int beats_;
  double pi_;
  double step_;
};

}  // namespace beatloom
