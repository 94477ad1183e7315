#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace beatloom {

// The frames at which the detection pass completed a state change. Entry 0 is 0; entries 1 ..
// D - 1 are the recorded frame numbers in increasing order; once closed, entry D is the total
// number of frames minus 1. It grows with every transition: there is no limit.
class TransitionTable {
 public:
  void Record(std::int64_t frame) { entries_.push_back(frame); }
  void Close(std::int64_t totalFrames) {
    entries_.push_back(totalFrames - 1);
    closed_ = true;
  }

  std::int64_t Recorded() const { return static_cast<std::int64_t>(entries_.size()) - (closed_ ? 2 : 1); }
  // D: the recorded transitions + 1, which is the number of segments once closed.
  std::int64_t SegmentCount() const { return Recorded() + 1; }
  std::int64_t operator[](std::int64_t index) const { return entries_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::int64_t> entries_{0};
  bool closed_ = false;
};

}  // namespace beatloom
