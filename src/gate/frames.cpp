/*
 * Lays the samples of a step out in file order: mono output is the processed run alone, while
 * stereo interleaves two of the processed, level and independent runs, picked by the layout.
 */
#include "gate/frames.h"

#include <algorithm>

namespace beatloom {

StereoLayout StereoLayoutFromIndex(int index) {
  // The range check comes before the cast, so -1 or 3 cannot become a value that the switch in
  // AssembleFrames has no case for.
  return index >= 0 && index <= 2 ? static_cast<StereoLayout>(index) : StereoLayout::ProcessedIndependent;
}

bool UsesIntegrator(StereoLayout layout) { return layout != StereoLayout::ProcessedIndependent; }

namespace {

void Interleave(std::span<const std::int16_t> first, std::span<const std::int16_t> second,
                std::span<std::int16_t> out) {
  // The length of `first` rules: {1, 2} with {7, 8} gives 1, 7, 2, 8, so `out` needs twice its
  // room.
  for (std::size_t i = 0; i < first.size(); ++i) {
    out[2 * i] = first[i];
    out[2 * i + 1] = second[i];
  }
}

}  // namespace

std::span<const std::int16_t> AssembleFrames(std::optional<StereoLayout> stereo,
                                             std::span<const std::int16_t> processed,
                                             std::span<const std::int16_t> levels,
                                             std::span<const std::int16_t> independent,
                                             std::span<std::int16_t> out) {
  const std::size_t frames = processed.size();
  if (!stereo) {
    // Mono samples may already have been made in place in `out`; std::copy must not start its
    // output inside its own source.
    if (out.data() != processed.data()) std::copy(processed.begin(), processed.end(), out.begin());
    return out.first(frames);
  }
  switch (*stereo) {
    case StereoLayout::ProcessedIndependent: Interleave(processed, independent.first(frames), out); break;
    // `levels` is cut to length only in the cases that use it, since first(frames) on an empty
    // span is undefined.
    case StereoLayout::IntegratorIndependent: Interleave(levels.first(frames), independent.first(frames), out); break;
    case StereoLayout::ProcessedIntegrator: Interleave(processed, levels.first(frames), out); break;
  }
  return out.first(2 * frames);
}

}  // namespace beatloom
