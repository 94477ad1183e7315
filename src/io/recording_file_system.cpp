/*
 * Wraps each output of another file system so that its commit adds its name to a shared list.
 */
#include "io/recording_file_system.h"

namespace beatloom {
namespace {

// An output whose commit is noted once it succeeded.
class RecordedOutput : public Forwarding<OutputFile> {
 public:
  RecordedOutput(std::unique_ptr<OutputFile> file, std::vector<std::string>& committed)
      : Forwarding(std::move(file)), committed_(committed) {}
  void Commit() override {
    // Goes first: if it throws, the name is not noted.
    inner_->Commit();
    committed_.push_back(inner_->Name());
  }

 private:
  // Owned by the RecordingFileSystem, which must outlive the commit.
  std::vector<std::string>& committed_;
};

}  // namespace

std::unique_ptr<OutputFile> RecordingFileSystem::CreateOutput(const std::string& name) {
  return std::make_unique<RecordedOutput>(files_.CreateOutput(name), committed_);
}

}  // namespace beatloom
