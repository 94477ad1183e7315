#pragma once

#include <exception>
#include <memory>
#include <stop_token>
#include <string>

#include "io/file_system.h"

namespace beatloom {

// What a read throws once its reading was asked to stop.
struct ReadingStopped : std::exception {
  const char* what() const noexcept override { return "the reading was stopped"; }
};

// Another file system seen through one whose files stop giving bytes once `stop` is requested:
// their next read throws ReadingStopped. A decoder reads its file a block at a time, so a decode
// of any length, a count of a file's frames too, ends within a block of the request.
class StoppingFiles : public FileSystem {
 public:
  StoppingFiles(FileSystem& files, std::stop_token stop) : files_(files), stop_(std::move(stop)) {}

  std::unique_ptr<Stream> OpenRead(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override { return files_.CreateOutput(name); }
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return files_.CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
  bool Exists(const std::string& name) override { return files_.Exists(name); }

 private:
  FileSystem& files_;
  std::stop_token stop_;
};

}  // namespace beatloom
