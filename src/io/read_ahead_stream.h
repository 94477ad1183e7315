#pragma once

#include <memory>
#include <vector>

#include "io/stream.h"

namespace beatloom {

// Reads its file a large block at a time for a reader that asks for a few kilobytes at a time
// (libsndfile does), so that the system calls are few; seeks within the block cost nothing. A read
// of a block or more goes to the file directly.
class ReadAheadStream : public ReadOnlyStream {
 public:
  explicit ReadAheadStream(std::unique_ptr<Stream> file);

  std::size_t Read(std::span<std::byte> into) override;
  void Seek(std::uint64_t offset) override { position_ = offset; }
  std::uint64_t Tell() override { return position_; }
  std::uint64_t Size() override { return file_->Size(); }
  const std::string& Name() const override { return file_->Name(); }
  // The next read goes to the file again, so that a second pass sees what the file holds now.
  void DropBlock() { blockLength_ = 0; }

 private:
  std::unique_ptr<Stream> file_;
  std::vector<std::byte> block_;
  std::uint64_t blockStart_ = 0;
  std::size_t blockLength_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace beatloom
