#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "io/output_format.h"
#include "read/frame_source.h"

namespace beatloom {

// The rate an output of `format` is written at for frames of `rate`: `rate` itself where the
// format takes it, else the nearest rate it takes above it (its highest when none is above).
std::uint32_t RateTaken(const OutputFormat& format, std::uint32_t rate);

// The rate an output is written at and, where its format moved it, the notice that says so.
struct RatePlan {
  std::uint32_t rate;
  std::optional<std::string> notice;
};
// For the output `fileName` of frames at `own` Hz: the rate `choice` asks for, else `own`, or the
// rate its format takes in place of it. Throws FileError as ChooseFormat does.
RatePlan PlanRate(const std::string& fileName, const OutputChoice& choice, std::uint32_t own);

// The frames `frames` frames of `from` Hz become at `to` Hz: the ratio's rounded length.
std::uint64_t ResampledLength(std::uint64_t frames, std::uint32_t from, std::uint32_t to);

// `source`, `frames` frames of `channels` at `from` Hz, as ResampledLength(frames, from, to)
// frames at `to` Hz: every channel through one very-high-quality, linear-phase resampler.
// Whole numbers come rounded to the unit of `width`'s samples, so that its writer keeps them as
// they are; bytes never move through it. Throws FileError naming `name` when `source` ends early.
std::unique_ptr<FrameSource> ResampledFrames(std::unique_ptr<FrameSource> source, const std::string& name,
                                             int channels, std::uint64_t frames, std::uint32_t from,
                                             std::uint32_t to, SampleWidth width);

}  // namespace beatloom
