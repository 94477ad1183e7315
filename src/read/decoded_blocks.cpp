/*
 * Stores decoded samples as a gapless run of blocks from frame 0 and finds the block that holds a
 * given frame. Keep charges each block to this object's budget and to a total shared by the whole
 * process; Clear, also run by the destructor, gives the bytes back.
 */
#include "read/decoded_blocks.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace beatloom {
namespace {

// The bytes that every file of the process keeps, together.
std::atomic<std::uint64_t> keptInProcess{0};

bool TakeFromProcess(std::uint64_t bytes) {
  std::uint64_t kept = keptInProcess.load();
  do {
    // A failed exchange reloads kept, so the limit is checked again against what other threads
    // have taken.
    if (kept + bytes > DecodedBlocks::kBudgetBytes) return false;
  } while (!keptInProcess.compare_exchange_weak(kept, kept + bytes));
  return true;
}

}  // namespace

DecodedBlocks::DecodedBlocks(int channels, std::uint64_t budgetBytes)
    : channels_(static_cast<std::uint64_t>(std::max(1, channels))), budgetBytes_(budgetBytes) {}

DecodedBlocks::~DecodedBlocks() { Clear(); }

bool DecodedBlocks::Keep(std::uint64_t first, std::vector<short>& block) {
  const std::uint64_t bytes = block.size() * sizeof(short);
  // The process budget comes last because it reserves bytes: a block refused for another reason
  // must not take any. On refusal the caller's block stays untouched; on success it is left empty.
  if (block.empty() || first != frames_ || bytes_ + bytes > budgetBytes_ || !TakeFromProcess(bytes)) return false;
  bytes_ += bytes;
  frames_ += block.size() / channels_;
  firsts_.push_back(first);
  blocks_.push_back(std::exchange(block, {}));
  return true;
}

void DecodedBlocks::Clear() {
  keptInProcess -= std::exchange(bytes_, 0);
  frames_ = 0;
  firsts_.clear();
  blocks_.clear();
}

DecodedBlocks::Block DecodedBlocks::Find(std::uint64_t frame) const {
  if (frame >= frames_) return {};
  // With blocks starting at 0, 100 and 250, frame 120 gives the entry 250, and one step back is
  // the block at 100. The first block starts at 0, so that step always exists.
  const auto after = std::upper_bound(firsts_.begin(), firsts_.end(), frame);
  const auto index = static_cast<std::size_t>(after - firsts_.begin() - 1);
  return {firsts_[index], blocks_[index]};
}

}  // namespace beatloom
