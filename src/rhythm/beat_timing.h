#pragma once

#include <cstdint>
#include <vector>

#include "rhythm/tempo_curve.h"

namespace beatloom {

inline constexpr std::int64_t kFadeLength = 100;

// Frames from the start of one beat to the start of the next.
std::int64_t FramesPerBeat(std::int32_t sampleRate, double tempo);
// The tempo of each of the curve's beats, starting from the shape's start tempo.
std::vector<double> BeatTempos(const TempoCurve& curve);
// The interval of each of the curve's beats, from its tempo.
std::vector<std::int64_t> BeatIntervals(const TempoCurve& curve, std::int32_t sampleRate);
// The longest silence the tempo range allows; none is written unless it is positive.
std::int64_t SilenceLength(std::int32_t sampleRate, double minTempo, std::int64_t beatFrames);
// Values each output receives after its header: the beats, and the silences filling up each
// interval when there are any.
std::uint64_t PlannedValues(const std::vector<std::int64_t>& intervals, std::int64_t beatFrames,
                            int valuesPerFrame, bool silences);

// The last kFadeLength frames before the next beat fade out; from there on the beat is silent.
std::int64_t FadeStart(std::int64_t beatInterval);
double FadeOut(std::int64_t i, std::int64_t fadeStart);
// The scan movements fade in the first kFadeLength frames of every beat.
double FadeIn(std::int64_t i);

}  // namespace beatloom
