/*
 * Turns one stored beat into the values to write, again for each beat of the output. Shape
 * overwrites the same buffers on every call, so Output and Second must be used before the next
 * one. The curve position and the pan carry over from beat to beat, which makes the order of Shape
 * and Skip calls matter.
 */
#include "rhythm/beat_shaper.h"

#include <utility>

#include "wav/wav_header.h"
#include "rhythm/beat_timing.h"

namespace beatloom {

// The beat and the amplitude curve are held by reference and must outlive the shaper.
// stereoOutput_ tests the member pan_, which is declared before it and so already set; the
// parameter has been moved from by then.
BeatShaper::BeatShaper(const Beat& beat, int channels, const AmplitudeCurve& amplitude, std::optional<Pan> pan,
                       bool stereoOutput)
    : beat_(beat),
      frames_(static_cast<std::int64_t>(beat.values.size()) / channels),
      stereoBeat_(channels == 2),
      amplitude_(amplitude),
      pan_(std::move(pan)),
      stereoOutput_(pan_ && stereoOutput) {
  const bool twoValues = stereoBeat_ || stereoOutput_;
  output_.resize(static_cast<std::size_t>(frames_ * (twoValues ? 2 : 1)));
  // Only two mono files need a second buffer; otherwise Second() is empty.
  if (pan_ && !stereoOutput_) second_.resize(static_cast<std::size_t>(frames_));
}

void BeatShaper::Shape(std::int64_t fadeStart) {
  const std::vector<std::int16_t>& values = beat_.values;
  for (std::int64_t i = 0; i < frames_; ++i) {
    const double ampFactor = amplitude_.Shape() == CurveShape::Constant ? 1.0 : amplitude_.AmplitudeFactor(position_);
    // Clipping is counted after the fades, on the value about to be converted, so a peak that a
    // fade brings back into range is not counted.
    auto faded = [&](double value) {
      value = value * FadeOut(i, fadeStart);
      if (pan_ && pan_->FadesIn()) value = value * FadeIn(i);
      clipped_ += Clips(value);
      return ToSample16(value);
    };
    const auto at = static_cast<std::size_t>(i);
    if (stereoBeat_) {
      // Both values of a frame share its factors.
      output_[2 * at] = faded(values[2 * at] * ampFactor);
      output_[2 * at + 1] = faded(values[2 * at + 1] * ampFactor);
    } else if (!pan_) {
      output_[at] = faded(values[at] * ampFactor);
    } else {
      const double p = values[at];
      const ChannelGains gains = pan_->Gains(position_);
      const std::int16_t first = faded(p * gains.first * ampFactor);
      const std::int16_t second = faded(p * gains.second * ampFactor);
      if (stereoOutput_) {
        output_[2 * at] = first;
        output_[2 * at + 1] = second;
      } else {
        output_[at] = first;
        second_[at] = second;
      }
    }
    // Both move once per frame, not once per value, so the two channels of a frame share one place
    // on the curves.
    ++position_;
    if (pan_) pan_->AdvancePan();
  }
}

}  // namespace beatloom
