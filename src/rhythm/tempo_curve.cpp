/*
 * Turns a tempo shape and range into a start tempo, the tempo of each following beat and a
 * projected length in seconds. The constructor fixes one step, which the other methods apply in
 * the way the shape needs. StartTempo gives the first beat and NextTempo the one after beat k,
 * with k counting from 1; TotalTime walks the beats by itself, adding 60 / tempo seconds for each.
 */
#include "rhythm/tempo_curve.h"

#include <cmath>

namespace beatloom {

namespace {

// The change from beat to beat, in the shape's own terms.
double StepOf(CurveShape shape, double min, double max, int n) {
  switch (shape) {
    case CurveShape::IncreaseLinear:
    // Dividing by n, not n - 1, keeps an increase one step below the maximum: 60 to 110 over 5
    // beats steps by 10 and ends at 100.
    case CurveShape::DecreaseLinear: return (max - min) / n;
    // Needs tempos above 0; a minimum of 0 would make the step infinite.
    case CurveShape::IncreaseExp: return std::log(max / min) / n;
    case CurveShape::DecreaseExp: return -std::log(min / max) / n;
    case CurveShape::Sine:
    case CurveShape::Cosine: return max - min;
    case CurveShape::Triangular: return 2 * (max - min) / n;
    default: return 0.0;
  }
}

}  // namespace

TempoCurve::TempoCurve(CurveShape shape, double min, double max, int beats, double pi)
    : shape_(shape), min_(min), max_(max), beats_(beats), pi_(pi), step_(StepOf(shape, min, max, beats)) {}

double TempoCurve::TotalTime() const {
  const int n = beats_;
  double total = 0.0;
  double t = 0.0;
  switch (shape_) {
    case CurveShape::Constant:
      return n * 60 / max_;
    case CurveShape::IncreaseLinear:
    case CurveShape::DecreaseLinear:
      // Both sum over min + d ... max, one step above the tempos the increase writes.
      t = min_ + step_;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = t + step_;
      }
      return total;
    case CurveShape::IncreaseExp:
    case CurveShape::DecreaseExp:
      t = shape_ == CurveShape::IncreaseExp ? min_ : max_;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        // After max_, a decrease is summed from its low end upward: the same tempos as NextTempo
        // gives, in another order.
        t = min_ * std::exp(i * step_);
      }
      return total;
    case CurveShape::Sine:
      t = min_;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = min_ + step_ * std::sin(i * pi_ / n);
      }
      return total;
    case CurveShape::Cosine:
      t = max_;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = min_ + step_ * (std::cos(i * 2 * pi_ / n) + 1) * 0.5;
      }
      return total;
    case CurveShape::Triangular: {
      const int half = n / 2;
      t = min_;
      for (int i = 0; i < n; ++i) {
        total += 60 / t;
        t = i < half ? t + step_ : t - step_;
      }
      return total;
    }
  }
  return total;
}

double TempoCurve::StartTempo() const {
  switch (shape_) {
    case CurveShape::DecreaseLinear:
    case CurveShape::DecreaseExp:
    case CurveShape::Cosine:
      return max_;
    default:
      return min_;
  }
}

double TempoCurve::NextTempo(double tempo, int k) const {
  const int n = beats_;
  switch (shape_) {
    case CurveShape::IncreaseLinear: return tempo + step_;
    case CurveShape::DecreaseLinear: return tempo - step_;
    case CurveShape::IncreaseExp: return min_ * std::exp(k * step_);
    case CurveShape::DecreaseExp: return max_ * std::exp(-k * step_);
    case CurveShape::Sine: return min_ + std::sin(k * pi_ / n) * step_;
    case CurveShape::Cosine: return min_ + (std::cos(k * pi_ * 2 / n) + 1) * 0.5 * step_;
    // With 5 beats from 60 to 110 the step is 20 and the tempos run 60, 80, 100, 80, 60, so the
    // peak stays below the maximum.
    case CurveShape::Triangular: return k > n / 2 ? tempo - step_ : tempo + step_;
    default: return tempo;
  }
}

}  // namespace beatloom
