#pragma once

#include <cstdint>
#include <span>

namespace beatloom {

// The form's envelope choice, in the order of its radio buttons.
enum class EnvelopeShape { Square = 0, Triangular = 1, Sawtooth = 2, ReverseSawtooth = 3, Sine = 4 };

// The shape of a radio index; an index of no button (none checked) is taken as Sine, the preset.
EnvelopeShape EnvelopeFromIndex(int index);

// k of an active segment of n frames, computed once and held as a 32-bit float.
float EnvelopeCoefficient(EnvelopeShape shape, std::int64_t n, double pi);

// The processed samples of frames firstW, firstW + 1, ... (positions 1 .. n in the segment) of
// an active segment of n frames; x holds their dependent samples.
void ApplyEnvelope(EnvelopeShape shape, float k, std::int64_t n, std::int64_t firstW,
                   std::span<const std::int16_t> x, std::span<std::int16_t> processed);

}  // namespace beatloom
