#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace beatloom {

// The "Stereo Output" choice: what goes into the two samples of a stereo frame, in file order.
enum class StereoLayout {
  ProcessedIndependent = 0,  // "Independent and processed dependent audio"
  IntegratorIndependent = 1,  // "Independent audio and integrator"
  ProcessedIntegrator = 2,  // "Processed dependent audio and integrator"
};

// The layout of a radio index; an index of no button is the preset, the first.
StereoLayout StereoLayoutFromIndex(int index);
bool UsesIntegrator(StereoLayout layout);

// Output samples per frame: 1 for mono, 2 for stereo.
inline std::size_t SamplesPerFrame(std::optional<StereoLayout> stereo) { return stereo ? 2 : 1; }

// The output samples of these frames: the processed sample alone (mono) or the layout's pair.
// `levels` may be empty when the layout has no integrator. Gives the samples written.
std::span<const std::int16_t> AssembleFrames(std::optional<StereoLayout> stereo,
                                             std::span<const std::int16_t> processed,
                                             std::span<const std::int16_t> levels,
                                             std::span<const std::int16_t> independent,
                                             std::span<std::int16_t> out);

}  // namespace beatloom
