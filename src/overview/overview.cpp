#include "overview/overview.h"

#include <algorithm>
#include <limits>

#include "read/widest_vectors.h"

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

// Folds the values of one channel, or of two interleaved, into one peak per channel: plain
// loops of minimum and maximum, built for the widest vectors the processor has.
BEATLOOM_WIDEST_VECTORS
void FoldMono(const std::int16_t* values, std::size_t count, Peak* peak) {
  std::int16_t low = peak->min, high = peak->max;
  for (std::size_t i = 0; i < count; ++i) low = std::min(low, values[i]), high = std::max(high, values[i]);
  *peak = {low, high};
}

BEATLOOM_WIDEST_VECTORS
void FoldStereo(const std::int16_t* values, std::size_t frames, Peak* peaks) {
  std::int16_t leftLow = peaks[0].min, leftHigh = peaks[0].max, rightLow = peaks[1].min, rightHigh = peaks[1].max;
  for (std::size_t f = 0; f < frames; ++f) {
    leftLow = std::min(leftLow, values[2 * f]), leftHigh = std::max(leftHigh, values[2 * f]);
    rightLow = std::min(rightLow, values[2 * f + 1]), rightHigh = std::max(rightHigh, values[2 * f + 1]);
  }
  peaks[0] = {leftLow, leftHigh}, peaks[1] = {rightLow, rightHigh};
}

// Folds whole frames into one peak per channel.
void Fold(std::span<const std::int16_t> values, int channels, Peak* peaks) {
  if (channels == 1) return FoldMono(values.data(), values.size(), peaks);
  if (channels == 2) return FoldStereo(values.data(), values.size() / 2, peaks);
  for (std::size_t i = 0; i < values.size(); ++i) {
    Peak& peak = peaks[i % static_cast<std::size_t>(channels)];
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

int Overview::PeakMagnitude() const {
  int peak = 0;
  for (const Peak& column : peaks_) peak = std::max({peak, int{column.max}, -int{column.min}});
  return peak;
}

}  // namespace beatloom
