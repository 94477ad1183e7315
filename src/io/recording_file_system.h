#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace beatloom {

// Another file system seen through one that notes the name of every output committed, so that
// whoever runs a command learns what it wrote without the command telling.
class RecordingFileSystem : public FileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& files) : files_(files) {}

  std::unique_ptr<Stream> OpenRead(const std::string& name) override { return files_.OpenRead(name); }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return files_.CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
  bool Exists(const std::string& name) override { return files_.Exists(name); }

  // The names committed since the last call, in the order of their commits.
  std::vector<std::string> TakeCommitted() { return std::move(committed_); }

 private:
  FileSystem& files_;
  std::vector<std::string> committed_;
};

}  // namespace beatloom
