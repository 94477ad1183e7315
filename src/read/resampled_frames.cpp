#include "read/resampled_frames.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace beatloom {
namespace {

// The rates of the formats that do not take every rate, in order; the others take any.
const std::map<std::string_view, std::vector<std::uint32_t>, std::less<>> kRatesTaken = {
    {"opus", {8000, 12000, 16000, 24000, 48000}},
    {"mp3", {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}},
};

// Whole numbers at full scale 2^31 in the unit of a width's samples.
std::int64_t UnitOf(SampleWidth width) {
  switch (width) {
    case SampleWidth::Pcm16: return 1 << 16;
    case SampleWidth::Pcm24: return 1 << 8;
    default: return 1;
  }
}

class Resampler : public FrameSource {
 public:
  Resampler(std::unique_ptr<FrameSource> source, const std::string& name, int channels, std::uint64_t frames,
            std::uint32_t from, std::uint32_t to, SampleWidth width)
      : source_(std::move(source)),
        name_(name),
        channels_(static_cast<std::size_t>(channels)),
        inLeft_(frames),
        outLeft_(ResampledLength(frames, from, to)),
        unit_(UnitOf(width)),
        in_(kBlockFrames * channels_) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, SOXR_LINEAR_PHASE);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(from, to, static_cast<unsigned>(channels), &error, &io, &quality, nullptr);
    if (error) throw FileError("Cannot resample", name_, error);
  }
  ~Resampler() override { soxr_delete(soxr_); }
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  std::size_t Read(std::span<double> into) override {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(into.size() / channels_, outLeft_));
    std::size_t made = 0;
    while (made < want) {
      if (pending_.empty() && inLeft_ > 0) Fill();
      std::size_t used = 0, got = 0;
      // No input left: the resampler gives what it still holds, then nothing.
      const double* in = inLeft_ > 0 || !pending_.empty() ? pending_.data() : nullptr;
      if (soxr_error_t error = soxr_process(soxr_, in, pending_.size() / channels_, &used, into.data() + made * channels_,
                                            want - made, &got))
        throw FileError("Cannot resample", name_, error);
      pending_ = pending_.subspan(used * channels_);
      made += got;
      if (!in && got == 0) break;
    }
    // The rounded length can be a frame longer than what the resampler gives: silence.
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(made * channels_),
              into.begin() + static_cast<std::ptrdiff_t>(want * channels_), 0.0);
    outLeft_ -= want;
    return want * channels_;
  }

  std::size_t Read(std::span<int> into) override {
    values_.resize(into.size());
    const std::size_t got = Read(std::span<double>(values_));
    const double unit = static_cast<double>(unit_);
    const double top = std::ldexp(1.0, 31) / unit - 1;
    std::transform(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(got), into.begin(), [&](double v) {
      const double units = std::clamp(std::round(v * std::ldexp(1.0, 31) / unit), -top - 1, top);
      return static_cast<int>(static_cast<std::int64_t>(units) * unit_);
    });
    return got;
  }

  std::size_t Read(std::span<std::byte>) override {
    throw std::logic_error("resampled frames are values, never stored bytes");
  }

 private:
  static constexpr std::size_t kBlockFrames = 1 << 14;

  // The next block of the source.
  void Fill() {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(inLeft_, kBlockFrames));
    const std::size_t got = source_->Read(std::span(in_).first(want * channels_)) / channels_;
    if (got == 0) throw FileError("Cannot read", name_, "the file changed while it was read");
    inLeft_ -= got;
    pending_ = std::span<const double>(in_).first(got * channels_);
  }

  std::unique_ptr<FrameSource> source_;
  std::string name_;
  std::size_t channels_;
  std::uint64_t inLeft_, outLeft_;
  std::int64_t unit_;
  std::vector<double> in_, values_;
  std::span<const double> pending_;
  soxr_t soxr_ = nullptr;
};

}  // namespace

std::uint32_t RateTaken(const OutputFormat& format, std::uint32_t rate) {
  const auto rates = kRatesTaken.find(format.name);
  if (rates == kRatesTaken.end()) return rate;
  const auto above = std::lower_bound(rates->second.begin(), rates->second.end(), rate);
  return above == rates->second.end() ? rates->second.back() : *above;
}

RatePlan PlanRate(const std::string& fileName, const OutputChoice& choice, std::uint32_t own) {
  const OutputFormat& format = ChooseFormat(fileName, choice);
  const std::uint32_t wanted = choice.rate.value_or(own);
  const std::uint32_t taken = RateTaken(format, wanted);
  if (taken == wanted) return {taken, std::nullopt};
  return {taken, "'" + fileName + "': " + std::string(format.words) + " takes no " + std::to_string(wanted) +
                     " Hz; it is resampled to " + std::to_string(taken) + " Hz."};
}

std::uint64_t ResampledLength(std::uint64_t frames, std::uint32_t from, std::uint32_t to) {
  if (from == to || from == 0) return frames;
  return static_cast<std::uint64_t>(std::llround(static_cast<long double>(frames) * to / from));
}

std::unique_ptr<FrameSource> ResampledFrames(std::unique_ptr<FrameSource> source, const std::string& name,
                                             int channels, std::uint64_t frames, std::uint32_t from,
                                             std::uint32_t to, SampleWidth width) {
  return std::make_unique<Resampler>(std::move(source), name, channels, frames, from, to, width);
}

}  // namespace beatloom
