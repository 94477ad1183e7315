#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "io/stream.h"

namespace beatloom {

// A temporary file that has no name, so that nothing is left behind however the process ends:
// in `folder`, or where that is empty in $TMPDIR (or /tmp), on Windows in the user's temporary
// folder; on Windows it goes when it is closed. Reads and writes are at an offset, so that
// several streams may share it; their failures name `name`, the file it stands for.
class UnnamedFile {
 public:
  // `action` words the failure to make it ("Cannot create", "Cannot read").
  UnnamedFile(const std::string& action, const std::string& name, const std::string& folder = {});
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  // As many bytes as `into` takes from `at`, fewer only at the end.
  std::size_t ReadAt(std::span<std::byte> into, std::uint64_t at) const;
  void WriteAt(std::span<const std::byte> bytes, std::uint64_t at) const;
  std::uint64_t Size() const;
  const std::string& Name() const { return name_; }
  // The folder it was made in.
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::intptr_t system_;  // the descriptor, or on Windows the handle
  std::string name_;
};

// A stream over an unnamed file, at a position of its own.
class UnnamedStream : public Stream {
 public:
  explicit UnnamedStream(std::shared_ptr<const UnnamedFile> file) : file_(std::move(file)) {}
  std::size_t Read(std::span<std::byte> into) override {
    const std::size_t got = file_->ReadAt(into, position_);
    position_ += got;
    return got;
  }
  void Write(std::span<const std::byte> bytes) override {
    file_->WriteAt(bytes, position_);
    position_ += bytes.size();
  }
  void Seek(std::uint64_t offset) override { position_ = offset; }
  std::uint64_t Tell() override { return position_; }
  std::uint64_t Size() override { return file_->Size(); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::shared_ptr<const UnnamedFile> file_;
  std::uint64_t position_ = 0;
};

}  // namespace beatloom
