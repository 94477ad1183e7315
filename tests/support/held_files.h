#pragma once

// A file system whose reads can be held: a read waits, once the reads allowed are used, until
// the test lets it go, so that a test sees a reading stand in the middle of a file. It counts the
// bytes that reach the reader, from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "io/file_system.h"

namespace beatloom::test {

class HeldFiles : public FileSystem {
 public:
  explicit HeldFiles(std::shared_ptr<FileSystem> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<Stream> OpenRead(const std::string& name) override {
    return std::make_unique<Held>(inner_->OpenRead(name), *this);
  }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override { return inner_->CreateOutput(name); }
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return inner_->CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return inner_->SameFile(a, b); }
  bool Exists(const std::string& name) override { return inner_->Exists(name); }

  // The read after the next `reads` ones waits until Release().
  void HoldAfter(int reads) {
    const std::lock_guard lock(mutex_);
    allowed_ = reads;
  }
  // A read waits.
  bool Holding() {
    const std::lock_guard lock(mutex_);
    return holding_;
  }
  // Every read goes on, and none waits again.
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      allowed_.reset();
    }
    released_.notify_all();
  }

  std::atomic<std::uint64_t> bytesRead = 0;

 private:
  class Held : public Forwarding<Stream> {
   public:
    Held(std::unique_ptr<Stream> file, HeldFiles& files) : Forwarding(std::move(file)), files_(files) {}
    std::size_t Read(std::span<std::byte> into) override {
      files_.Wait();
      const std::size_t got = inner_->Read(into);
      files_.bytesRead += got;
      return got;
    }

   private:
    HeldFiles& files_;
  };

  void Wait() {
    std::unique_lock lock(mutex_);
    if (!allowed_) return;
    if (*allowed_ > 0) {
      --*allowed_;
      return;
    }
    holding_ = true;
    released_.wait(lock, [this] { return !allowed_; });
    holding_ = false;
  }

  std::shared_ptr<FileSystem> inner_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<int> allowed_;
  bool holding_ = false;
};

}  // namespace beatloom::test
