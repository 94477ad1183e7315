#include <cerrno>
#include <cstring>

#include "io/file_system.h"

namespace beatloom {
namespace {

class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(std::map<std::string, std::vector<std::byte>>& files, std::string key, std::string name,
               std::optional<std::uint64_t> limit)
      : files_(files), key_(std::move(key)), stream_(std::move(name)) {
    if (limit) stream_.FailWritesAfter(*limit);
  }
  std::size_t Read(std::span<std::byte> into) override { return stream_.Read(into); }
  void Write(std::span<const std::byte> bytes) override { stream_.Write(bytes); }
  void Seek(std::uint64_t offset) override { stream_.Seek(offset); }
  std::uint64_t Tell() override { return stream_.Tell(); }
  std::uint64_t Size() override { return stream_.Size(); }
  const std::string& Name() const override { return stream_.Name(); }
  void Commit() override { files_[key_] = stream_.TakeBytes(); }

 private:
  std::map<std::string, std::vector<std::byte>>& files_;
  std::string key_;
  MemoryStream stream_;
};

}  // namespace

std::string MemoryFileSystem::Plain(const std::string& name) {
  bool absolute = !name.empty() && name[0] == '/';
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= name.size()) {
    std::size_t slash = name.find('/', from);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(from, slash - from);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = slash + 1;
  }
  std::string plain = absolute ? "/" : "";
  for (std::size_t k = 0; k < parts.size(); ++k) plain += (k ? "/" : "") + parts[k];
  return plain;
}

std::unique_ptr<Stream> MemoryFileSystem::OpenRead(const std::string& name) {
  const auto* bytes = Find(name);
  if (!bytes) throw FileError("Cannot open", name, std::strerror(ENOENT));
  return std::make_unique<MemoryStream>(name, *bytes);
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateOutput(const std::string& name) {
  std::string key = Plain(name);
  if (key.empty() || key == "/") throw FileError("Cannot create", name, std::strerror(ENOENT));
  return std::make_unique<MemoryOutput>(files_, key, name, writeLimit_);
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  return Plain(a) == Plain(b);
}

void MemoryFileSystem::Put(const std::string& name, std::vector<std::byte> bytes) {
  files_[Plain(name)] = std::move(bytes);
}

void MemoryFileSystem::Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::byte> copy(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
  Put(name, std::move(copy));
}

const std::vector<std::byte>* MemoryFileSystem::Find(const std::string& name) const {
  auto it = files_.find(Plain(name));
  return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> MemoryFileSystem::Get(const std::string& name) const {
  const auto* bytes = Find(name);
  if (!bytes) return {};
  std::vector<std::uint8_t> copy(bytes->size());
  if (!copy.empty()) std::memcpy(copy.data(), bytes->data(), copy.size());
  return copy;
}

}  // namespace beatloom
