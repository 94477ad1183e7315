#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rhythm/amplitude_curve.h"
#include "rhythm/beat_reader.h"
#include "rhythm/pan.h"

namespace beatloom {

// The values of each beat as they are written: scaled by the amplitude curve, faded out before
// the next beat and, for a mono beat made stereo, placed in the channels by the pan. The
// position on the curves counts the output's frames, silences included.
class BeatShaper {
 public:
  // `pan` is empty for a stereo beat and for mono output. With a pan, `stereoOutput` puts both
  // channels in one file; otherwise the second channel goes to Second().
  BeatShaper(const Beat& beat, int channels, const AmplitudeCurve& amplitude, std::optional<Pan> pan,
             bool stereoOutput);

  // The next beat, fading out from frame `fadeStart` of it on.
  void Shape(std::int64_t fadeStart);
  // Frames of silence after a beat, where the curves go on and the pan stands still.
  void Skip(std::int64_t frames) { position_ += frames; }

  std::span<const std::int16_t> Output() const { return output_; }
  std::span<const std::int16_t> Second() const { return second_; }
  // Values clipped to the 16-bit range so far, over both files.
  std::uint64_t Clipped() const { return clipped_; }

 private:
  const Beat& beat_;
  std::int64_t frames_;
  bool stereoBeat_;
  const AmplitudeCurve& amplitude_;
  std::optional<Pan> pan_;
  bool stereoOutput_;
  std::int64_t position_ = 0;
  std::uint64_t clipped_ = 0;
  std::vector<std::int16_t> output_;
  std::vector<std::int16_t> second_;
};

}  // namespace beatloom
