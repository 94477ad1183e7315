#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace beatloom {

// The least and the greatest value of one channel under one column.
struct Peak {
  std::int16_t min = 0;
  std::int16_t max = 0;
  friend bool operator==(const Peak&, const Peak&) = default;
};

// Frames [first, end).
struct FrameSpan {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  friend bool operator==(const FrameSpan&, const FrameSpan&) = default;
};

// The frames under `column` when `frames` frames are laid evenly over `columns` columns: every
// frame at least partly under it. A frame that a column boundary cuts belongs to both columns,
// and with more columns than frames each column still holds the frame under it, so no value is
// left out at any width.
FrameSpan ColumnFrames(std::uint64_t frames, std::uint64_t columns, std::uint64_t column);

// The minimum and maximum of every channel under each column, for `frames` frames over `columns`
// columns, filled in as the frames arrive in order. One thread may add frames while others read
// the columns already done. A sound without frames is all silence from the start.
class Overview {
 public:
  Overview(int channels, std::uint64_t frames, std::size_t columns);
  Overview(const Overview&) = delete;
  Overview& operator=(const Overview&) = delete;

  // The next whole frames, their values interleaved; a partial frame at the end and frames past
  // `frames` are left out.
  void Add(std::span<const std::int16_t> values);

  int Channels() const { return channels_; }
  std::uint64_t Frames() const { return frames_; }
  std::size_t Columns() const { return columns_; }
  // How many columns, from the first, hold their final values.
  std::size_t ColumnsDone() const { return done_.load(std::memory_order_acquire); }
  bool Complete() const { return ColumnsDone() == columns_; }
  // A column that is done.
  Peak At(std::size_t column, int channel) const { return peaks_[column * channels_ + channel]; }
  // The peak of the columns that hold any of frames [span.first, span.end): no value of those
  // frames is lost, and a column's neighbours may add a little. Nothing while one of those
  // columns is not done yet.
  std::optional<Peak> PeakOver(FrameSpan span, int channel) const;
  // The largest magnitude of every value of a complete overview, -32768 counting as 32768.
  int PeakMagnitude() const;

 private:
  int channels_;
  std::uint64_t frames_;
  std::size_t columns_;
  std::vector<Peak> peaks_;  // column after column, the channels of each in order
  std::vector<Peak> open_;   // the column being filled, one peak per channel
  std::uint64_t added_ = 0;
  std::atomic<std::size_t> done_{0};
};

}  // namespace beatloom
