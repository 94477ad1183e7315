#include "io/recording_file_system.h"

namespace beatloom {
namespace {

// An output whose commit is noted once it succeeded.
class RecordedOutput : public OutputFile {
 public:
  RecordedOutput(std::unique_ptr<OutputFile> file, std::vector<std::string>& committed)
      : file_(std::move(file)), committed_(committed) {}

  std::size_t Read(std::span<std::byte> into) override { return file_->Read(into); }
  void Write(std::span<const std::byte> bytes) override { file_->Write(bytes); }
  void Seek(std::uint64_t offset) override { file_->Seek(offset); }
  std::uint64_t Tell() override { return file_->Tell(); }
  std::uint64_t Size() override { return file_->Size(); }
  const std::string& Name() const override { return file_->Name(); }
  // The file's own copy, which may leave the bytes to the kernel.
  std::uint64_t CopyFrom(Stream& from, std::uint64_t count) override { return file_->CopyFrom(from, count); }
  void Commit() override {
    file_->Commit();
    committed_.push_back(file_->Name());
  }

 private:
  std::unique_ptr<OutputFile> file_;
  std::vector<std::string>& committed_;
};

}  // namespace

std::unique_ptr<OutputFile> RecordingFileSystem::CreateOutput(const std::string& name) {
  return std::make_unique<RecordedOutput>(files_.CreateOutput(name), committed_);
}

}  // namespace beatloom
