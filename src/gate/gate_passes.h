#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "io/background_write.h"
#include "io/stream.h"
#include "gate/envelope.h"
#include "gate/frames.h"
#include "gate/gate_detector.h"
#include "gate/level_detector.h"
#include "gate/step_reader.h"

namespace beatloom {

// The gate's two passes over its inputs, in steps of 20000 frames. The detection pass feeds both
// inputs to the detector and, for Square, writes the gated samples; the shaping pass writes each
// segment of the dependent input under its envelope. The inputs are read and the output written
// several steps at a time, so that the system calls are few; in mono each write runs while the
// next steps are made (in stereo, whose steps cost little beside their reads, the handing over
// costs more than it saves). The memory stays fixed.
class GatePasses {
 public:
  GatePasses(std::unique_ptr<Stream> independent, std::unique_ptr<Stream> dependent, Stream& output,
             std::optional<StereoLayout> stereo);

  // The first `frames` frames of both inputs; gives the output samples they count for.
  std::int64_t Detect(GateDetector& detector, std::uint64_t frames, bool square);
  // Every segment of the closed table, from the start of both inputs again.
  void Shape(const TransitionTable& table, EnvelopeShape shape, bool reverseGate, double pi);
  // Writes what is held back and closes the inputs.
  void Finish();

 private:
  // Where a step's processed samples go: straight into the output held back for mono, beside
  // it for stereo.
  std::span<std::int16_t> Processed(std::size_t frames);
  // Hands the frames of one step to the output, as `processed` alone or paired by the layout
  // with the independent input's samples of the step.
  void WriteStep(std::span<const std::int16_t> processed, std::span<const std::int16_t> independent);
  void Flush();

  std::optional<StepReader> independent_;
  std::optional<StepReader> dependent_;
  Stream& output_;
  std::optional<StereoLayout> stereo_;
  std::uint64_t frames_ = 0;  // of each input, both passes
  // The integrator follows the frames written, whichever pass writes them.
  LevelDetector integrator_;
  std::vector<std::int16_t> processedStep_;
  std::vector<std::int16_t> levelsStep_;
  std::vector<std::int16_t> written_;  // output samples not yet written
  std::size_t writtenCount_ = 0;
  // In mono, the samples before them, being written while these are made.
  std::vector<std::int16_t> writing_;
  std::optional<BackgroundWrite> writer_;  // last: gone before the samples it writes
};

}  // namespace beatloom
