/*
 * Reduces interleaved samples to a minimum and a maximum per channel and column while the frames
 * are still arriving. Add gathers the current column in open_, copies it to peaks_ once its last
 * frame is in, and then raises done_ with release order. A reader that gets the new count from
 * ColumnsDone therefore also sees the finished peaks, which do not change again. PeakOver maps
 * frames back to columns and merges their peaks.
 */
#include "overview/overview.h"

#include <algorithm>
#include <array>
#include <limits>

namespace beatloom {
namespace {

__extension__ using Wide = unsigned __int128;

// The limits are swapped, so the first value folded in replaces both.
constexpr Peak kNothingYet{std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::min()};

// n * a / b rounded down, and rounded up, without overflow.
std::uint64_t ScaledDown(std::uint64_t n, std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>(Wide{n} * a / b);
}
std::uint64_t ScaledUp(std::uint64_t n, std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>((Wide{n} * a + b - 1) / b);
}

// Folds whole frames into one peak per channel. Sixteen lanes of minimum and maximum at a time,
// which the compiler turns into vector instructions; each lane keeps to one channel.
void Fold(std::span<const std::int16_t> values, int channels, Peak* peaks) {
  constexpr std::size_t kLanes = 16;
  std::size_t i = 0;
  // A lane keeps to one channel only where the channel count divides 16, as 1, 2, 4 and 8 do.
  // Other counts, and fewer than 64 values, go wholly through the last loop.
  if (kLanes % channels == 0 && values.size() >= 4 * kLanes) {
    std::array<std::int16_t, kLanes> low, high;
    low.fill(kNothingYet.min);
    high.fill(kNothingYet.max);
    for (; i + kLanes <= values.size(); i += kLanes)
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        low[lane] = std::min(low[lane], values[i + lane]);
        high[lane] = std::max(high[lane], values[i + lane]);
      }
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      Peak& peak = peaks[lane % channels];
      peak.min = std::min(peak.min, low[lane]);
      peak.max = std::max(peak.max, high[lane]);
    }
  }
  // Here i is 0 or a multiple of 16 that the channels divide, so i % channels still gives the
  // right channel.
  for (; i < values.size(); ++i) {
    Peak& peak = peaks[i % channels];
    peak.min = std::min(peak.min, values[i]);
    peak.max = std::max(peak.max, values[i]);
  }
}

}  // namespace

FrameSpan ColumnFrames(std::uint64_t frames, std::uint64_t columns, std::uint64_t column) {
  // With 10 frames over 4 columns, column 0 gets [0, 3) and column 1 gets [2, 5), so both hold
  // frame 2.
  return {ScaledDown(column, frames, columns), ScaledUp(column + 1, frames, columns)};
}

Overview::Overview(int channels, std::uint64_t frames, std::size_t columns)
    : channels_(channels),
      frames_(frames),
      columns_(columns),
      peaks_(columns * channels),
      open_(channels, kNothingYet) {
  if (frames == 0) done_.store(columns, std::memory_order_release);
}

void Overview::Add(std::span<const std::int16_t> values) {
  const std::uint64_t from = added_;
  const std::uint64_t to = from + std::min<std::uint64_t>(values.size() / channels_, frames_ - from);
  // Once constructed, only Add changes done_, so its own read needs no ordering.
  std::size_t next = done_.load(std::memory_order_relaxed);
  while (next < columns_) {
    const FrameSpan span = ColumnFrames(frames_, columns_, next);
    // Only the part of the column within this call's frames is folded; what came earlier is
    // already in open_. A column that ends exactly at `to` is closed and the loop goes on, so a
    // frame shared with the next column is folded into both while its values are at hand.
    const std::uint64_t first = std::max(span.first, from);
    const std::uint64_t end = std::min(span.end, to);
    if (first < end)
      Fold(values.subspan((first - from) * channels_, (end - first) * channels_), channels_, open_.data());
    // The column goes on in the next frames.
    if (span.end > to) break;
    std::copy(open_.begin(), open_.end(), peaks_.begin() + static_cast<std::ptrdiff_t>(next * channels_));
    std::fill(open_.begin(), open_.end(), kNothingYet);
    done_.store(++next, std::memory_order_release);
  }
  added_ = to;
}

std::optional<Peak> Overview::PeakOver(FrameSpan span, int channel) const {
  if (frames_ == 0 || span.first >= span.end) return Peak{};
  // With 10 frames over 4 columns, frames [3, 5) give first 12 / 10 = 1 and end 20 / 10 = 2, which
  // is column 1 alone.
  const std::uint64_t first = ScaledDown(span.first, columns_, frames_);
  const std::uint64_t end = ScaledUp(span.end, columns_, frames_);
  if (end > ColumnsDone()) return std::nullopt;
  Peak peak = kNothingYet;
  for (std::uint64_t column = first; column < end; ++column) {
    const Peak& at = At(column, channel);
    peak.min = std::min(peak.min, at.min);
    peak.max = std::max(peak.max, at.max);
  }
  return peak;
}

}  // namespace beatloom
