#pragma once

#include <functional>
#include <memory>
#include <string>

#include "io/file_system.h"
#include "host/host.h"

namespace beatloom {

// Another file system seen through one that asks before an output replaces an existing file
// (the window program asks its user, Host::MayReplace). A No ends the command before anything
// is written (ReplaceDeclined), leaving that file as it was.
class AskingFileSystem : public FileSystem {
 public:
  using Question = std::function<bool(const std::string& name)>;
  AskingFileSystem(FileSystem& files, Question mayReplace) : files_(files), mayReplace_(std::move(mayReplace)) {}

  std::unique_ptr<Stream> OpenRead(const std::string& name) override { return files_.OpenRead(name); }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return files_.CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
  bool Exists(const std::string& name) override { return files_.Exists(name); }

 private:
  FileSystem& files_;
  Question mayReplace_;
};

}  // namespace beatloom
