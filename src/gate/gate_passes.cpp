#include "gate/gate_passes.h"

#include <algorithm>
#include <span>
#include <utility>

#include "io/samples.h"
#include "gate/segments.h"

namespace beatloom {
namespace {

constexpr std::size_t kStepFrames = 20000;
// Steps of output held back before one write: 312 KiB of mono, twice that of stereo.
constexpr std::size_t kStepsAWrite = 8;

}  // namespace

GatePasses::GatePasses(std::unique_ptr<Stream> independent, std::unique_ptr<Stream> dependent, Stream& output,
                       std::optional<StereoLayout> stereo)
    : independent_(std::in_place, std::move(independent)),
      dependent_(std::in_place, std::move(dependent)),
      output_(output),
      stereo_(stereo),
      processedStep_(kStepFrames),
      levelsStep_(kStepFrames),
      written_(kStepsAWrite * 2 * kStepFrames) {
  if (!stereo_) {
    writing_.resize(written_.size());
    writer_.emplace(output_);
  }
}

std::int64_t GatePasses::Detect(GateDetector& detector, std::uint64_t frames, bool square) {
  independent_->Restart(0);
  dependent_->Restart(0);
  frames_ = frames;
  const auto perFrame = static_cast<std::int64_t>(SamplesPerFrame(stereo_));
  std::int64_t samples = 0;
  for (std::uint64_t done = 0; done < frames;) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(kStepFrames, frames - done));
    const auto independent = independent_->Next(step);
    const auto dependent = dependent_->Next(step);
    samples += static_cast<std::int64_t>(step) * perFrame;
    std::span<std::int16_t> gated = square ? Processed(step) : std::span<std::int16_t>();
    detector.Feed(independent, dependent, gated);
    // The gated samples are the Square result; in stereo they take the processed sample's place.
    if (square) WriteStep(gated, independent);
    done += step;
  }
  return samples;
}

void GatePasses::Shape(const TransitionTable& table, EnvelopeShape shape, bool reverseGate, double pi) {
  // Both inputs are read again from their streams, not from what the first pass left here, so
  // that a file that changed in between is reported (a decoded one gives again what it kept).
  // Mono output takes nothing from the independent input in this pass: only its last frame is
  // read again, which a file that shrank no longer holds.
  if (!stereo_ && frames_ > 0) {
    independent_->Restart(frames_ - 1);
    independent_->Next(1);
  }
  independent_->Restart(0);
  dependent_->Restart(0);
  for (std::int64_t segment = 1; segment <= table.SegmentCount(); ++segment) {
    const std::int64_t length = SegmentLength(table, segment);
    const bool active = SegmentActive(segment, reverseGate);
    const float coefficient = active ? EnvelopeCoefficient(shape, length, pi) : 0.0f;
    for (std::int64_t done = 0; done < length;) {
      const auto step = static_cast<std::size_t>(std::min<std::int64_t>(kStepFrames, length - done));
      const auto dependent = dependent_->Next(step);
      const auto independent = stereo_ ? independent_->Next(step) : std::span<const std::int16_t>();
      const auto processed = Processed(step);
      if (active)
        ApplyEnvelope(shape, coefficient, length, done + 1, dependent, processed);
      else
        std::fill(processed.begin(), processed.end(), std::int16_t{0});
      WriteStep(processed, independent);
      done += static_cast<std::int64_t>(step);
    }
  }
}

void GatePasses::Finish() {
  Flush();
  if (writer_) writer_->Wait();
  independent_.reset();
  dependent_.reset();
}

std::span<std::int16_t> GatePasses::Processed(std::size_t frames) {
  if (stereo_) return std::span(processedStep_).first(frames);
  if (written_.size() - writtenCount_ < frames) Flush();
  return std::span(written_).subspan(writtenCount_, frames);
}

void GatePasses::WriteStep(std::span<const std::int16_t> processed, std::span<const std::int16_t> independent) {
  const std::size_t frames = processed.size();
  const std::size_t samples = frames * SamplesPerFrame(stereo_);
  if (stereo_ && written_.size() - writtenCount_ < samples) Flush();
  const auto into = std::span(written_).subspan(writtenCount_, samples);
  std::span<std::int16_t> levels;
  if (stereo_ && UsesIntegrator(*stereo_)) {
    levels = std::span(levelsStep_).first(frames);
    integrator_.Fill(independent, levels);
  }
  AssembleFrames(stereo_, processed, levels, independent, into);
  writtenCount_ += samples;
}

void GatePasses::Flush() {
  if (writtenCount_ == 0) return;
  const auto samples = std::span<const std::int16_t>(written_).first(writtenCount_);
  if (writer_) {
    writer_->Start(samples);
    std::swap(written_, writing_);
  } else {
    WriteSamples(output_, samples);
  }
  writtenCount_ = 0;
}

}  // namespace beatloom
