#include "rhythm/tempo_curve.h"

#include <cmath>

namespace beatloom {

double TempoCurve::TotalTime(int n) {
  double total = 0.0;
  double t = 0.0;
  switch (shape) {
    case kConstantTempo:
      return n * 60 / max;
    case kTempoIncreaseLinear:
    case kTempoDecreaseLinear:
      // Both sum over min + d ... max, one step above the tempos the increase writes.
      tempoStep = (max - min) / n;
      t = min + tempoStep;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = t + tempoStep;
      }
      return total;
    case kTempoIncreaseExp:
    case kTempoDecreaseExp:
      tempoStep = shape == kTempoIncreaseExp ? std::log(max / min) / n : -std::log(min / max) / n;
      t = shape == kTempoIncreaseExp ? min : max;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = min * std::exp(i * tempoStep);
      }
      return total;
    case kTempoSine:
      tempoStep = max - min;
      t = min;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = min + tempoStep * std::sin(i * pi / n);
      }
      return total;
    case kTempoCosine:
      tempoStep = max - min;
      t = max;
      for (int i = 1; i <= n; ++i) {
        total += 60 / t;
        t = min + tempoStep * (std::cos(i * 2 * pi / n) + 1) * 0.5;
      }
      return total;
    case kTempoTriangular: {
      tempoStep = 2 * (max - min) / n;
      const int half = n / 2;
      t = min;
      for (int i = 0; i < n; ++i) {
        total += 60 / t;
        t = i < half ? t + tempoStep : t - tempoStep;
      }
      return total;
    }
  }
  return total;
}

double TempoCurve::StartTempo() const {
  switch (shape) {
    case kTempoDecreaseLinear:
    case kTempoDecreaseExp:
    case kTempoCosine:
      return max;
    default:
      return min;
  }
}

double TempoCurve::TempoStep(double tempo, int k, int n) const {
  switch (shape) {
    case kTempoIncreaseLinear: return tempo + tempoStep;
    case kTempoDecreaseLinear: return tempo - tempoStep;
    case kTempoIncreaseExp: return min * std::exp(k * tempoStep);
    case kTempoDecreaseExp: return max * std::exp(-k * tempoStep);
    case kTempoSine: return min + std::sin(k * pi / n) * tempoStep;
    case kTempoCosine: return min + (std::cos(k * pi * 2 / n) + 1) * 0.5 * tempoStep;
    case kTempoTriangular: return k > n / 2 ? tempo - tempoStep : tempo + tempoStep;
    default: return tempo;
  }
}

}  // namespace beatloom
