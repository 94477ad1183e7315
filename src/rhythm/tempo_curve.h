#pragma once

namespace beatloom {

// The tempo shapes, in the order of the radio buttons of "Enter Time Parameters".
enum TempoShape : int {
  kConstantTempo,
  kTempoIncreaseLinear,
  kTempoDecreaseLinear,
  kTempoIncreaseExp,
  kTempoDecreaseExp,
  kTempoSine,
  kTempoCosine,
  kTempoTriangular,
};

// How the tempo moves from beat to beat between a minimum and a maximum, in beats per minute.
struct TempoCurve {
  int shape = kConstantTempo;
  double min = 0.0;
  double max = 0.0;
  double pi = 0.0;
  double tempoStep = 0.0;  // set by TotalTime

  // The projected length in seconds of n beats; also sets tempoStep.
  double TotalTime(int n);
  double StartTempo() const;
  // The tempo of beat k + 1, after beat k was written at `tempo`.
  double TempoStep(double tempo, int k, int n) const;
};

}  // namespace beatloom
