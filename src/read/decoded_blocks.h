#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace beatloom {

// The first blocks of a decoded file, kept as they were decoded so that reading them again costs
// no decoding and gives the very same values. What every file keeps comes out of one budget of
// the process as well as its own, so memory stays fixed however many files are open.
class DecodedBlocks {
 public:
  static constexpr std::uint64_t kBudgetBytes = std::uint64_t{64} << 20;

  DecodedBlocks(int channels, std::uint64_t budgetBytes);
  ~DecodedBlocks();
  DecodedBlocks(const DecodedBlocks&) = delete;
  DecodedBlocks& operator=(const DecodedBlocks&) = delete;

  // Takes the block of frames from `first` on when it follows those kept and the budgets have
  // room for it; gives whether it did.
  bool Keep(std::uint64_t first, std::vector<short>& block);
  // Gives back every block.
  void Clear();
  // The frames kept, from frame 0.
  std::uint64_t Frames() const { return frames_; }

  struct Block {
    std::uint64_t first = 0;
    std::span<const short> samples;
  };
  // The kept block that holds `frame`; its samples are empty when none does.
  Block Find(std::uint64_t frame) const;

 private:
  std::uint64_t channels_;
  std::uint64_t budgetBytes_;
  std::uint64_t bytes_ = 0;
  std::uint64_t frames_ = 0;
  std::vector<std::uint64_t> firsts_;
  std::vector<std::vector<short>> blocks_;
};

}  // namespace beatloom
