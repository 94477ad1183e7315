#include "io/read_ahead_stream.h"

#include <algorithm>
#include <cstring>

namespace beatloom {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

ReadAheadStream::ReadAheadStream(std::unique_ptr<Stream> file) : file_(std::move(file)), block_(kBlockBytes) {}

std::size_t ReadAheadStream::Read(std::span<std::byte> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    if (position_ < blockStart_ || position_ >= blockStart_ + blockLength_) {
      file_->Seek(position_);
      // What is left of a read of a block or more goes straight to its buffer: no copy.
      if (into.size() - done >= block_.size()) {
        const std::size_t n = file_->ReadFull(into.subspan(done));
        blockLength_ = 0;
        position_ += n;
        return done + n;
      }
      blockStart_ = position_;
      blockLength_ = file_->ReadFull(block_);
      if (blockLength_ == 0) break;
    }
    const auto offset = static_cast<std::size_t>(position_ - blockStart_);
    const std::size_t n = std::min(into.size() - done, blockLength_ - offset);
    std::memcpy(into.data() + done, block_.data() + offset, n);
    done += n;
    position_ += n;
  }
  return done;
}

}  // namespace beatloom
