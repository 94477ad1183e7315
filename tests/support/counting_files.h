#pragma once

// A file system that counts the bytes that reach a command from the files it reads.

#include <atomic>
#include <memory>
#include <string>

#include "io/file_system.h"

namespace beatloom::test {

class CountingFiles : public FileSystem {
 public:
  explicit CountingFiles(FileSystem& inner) : inner_(inner) {}
  std::unique_ptr<Stream> OpenRead(const std::string& name) override {
    return std::make_unique<Counted>(inner_.OpenRead(name), bytesRead);
  }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override { return inner_.CreateOutput(name); }
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return inner_.CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return inner_.SameFile(a, b); }
  bool Exists(const std::string& name) override { return inner_.Exists(name); }

  // Counted from every thread that reads.
  std::atomic<std::uint64_t> bytesRead = 0;

 private:
  class Counted : public Forwarding<Stream> {
   public:
    Counted(std::unique_ptr<Stream> file, std::atomic<std::uint64_t>& count) : Forwarding(std::move(file)), count_(count) {}
    std::size_t Read(std::span<std::byte> into) override {
      const std::size_t got = inner_->Read(into);
      count_ += got;
      return got;
    }

   private:
    std::atomic<std::uint64_t>& count_;
  };
  FileSystem& inner_;
};

}  // namespace beatloom::test
