/*
 * Keeps whole files as byte vectors in a map by name, behind the same interface as the disk. An
 * output collects its bytes in a stream of its own and enters the map only at Commit, so one
 * dropped earlier leaves the map as it was.
 */
#include <cerrno>
#include <cstring>

#include "audio/file_system.h"

namespace beatloom {
namespace {

class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(std::map<std::string, std::vector<std::byte>>& files, std::string name,
               std::optional<std::uint64_t> limit)
      : files_(files), stream_(std::move(name)) {
    // Makes writes fail past a set number of bytes, so that a full disk can be imitated; without a
    // limit nothing is set.
    if (limit) stream_.FailWritesAfter(*limit);
  }
  std::size_t Read(std::span<std::byte> into) override { return stream_.Read(into); }
  void Write(std::span<const std::byte> bytes) override { stream_.Write(bytes); }
  void Seek(std::uint64_t offset) override { stream_.Seek(offset); }
  std::uint64_t Tell() override { return stream_.Tell(); }
  std::uint64_t Size() override { return stream_.Size(); }
  const std::string& Name() const override { return stream_.Name(); }
  // Replaces whatever the map held under this name.
  void Commit() override { files_[stream_.Name()] = stream_.TakeBytes(); }

 private:
  // Refers to the file system's own map, which must outlive this output.
  std::map<std::string, std::vector<std::byte>>& files_;
  MemoryStream stream_;
};

}  // namespace

std::unique_ptr<Stream> MemoryFileSystem::OpenRead(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) throw FileError("Cannot open", name, std::strerror(ENOENT));
  return std::make_unique<MemoryStream>(name, it->second);
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateOutput(const std::string& name) {
  if (name.empty()) throw FileError("Cannot create", name, std::strerror(ENOENT));
  return std::make_unique<MemoryOutput>(files_, name, writeLimit_);
}

void MemoryFileSystem::Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::byte> copy(bytes.size());
  // An empty vector's data may be null, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
  files_[name] = std::move(copy);
}

// The pointer leads into the map: a later Put or Commit under the same name changes what it shows.
const std::vector<std::byte>* MemoryFileSystem::Find(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

// A missing file and an empty one both give an empty vector; Find tells them apart.
std::vector<std::uint8_t> MemoryFileSystem::Get(const std::string& name) const {
  const auto* bytes = Find(name);
  if (!bytes) return {};
  std::vector<std::uint8_t> copy(bytes->size());
  if (!copy.empty()) std::memcpy(copy.data(), bytes->data(), copy.size());
  return copy;
}

}  // namespace beatloom
