/*
 * Holds files as byte vectors in one map keyed by the plain spelling of their names, so storing,
 * finding and comparing all go through Plain(). An output gathers its bytes in a MemoryStream of
 * its own and touches the map only at its commit; dropped before that, it leaves the map as it
 * was.
 */
#include <cerrno>
#include <cstring>

#include "io/file_system.h"

namespace beatloom {
namespace {

// Takes the limit in force when the stream is made; changing the file system's limit later does
// not reach streams already handed out.
std::unique_ptr<MemoryStream> Limited(const std::string& name, std::optional<std::uint64_t> limit) {
  auto stream = std::make_unique<MemoryStream>(name);
  if (limit) stream->FailWritesAfter(*limit);
  return stream;
}

class MemoryOutput : public Forwarding<OutputFile, MemoryStream> {
 public:
  MemoryOutput(std::map<std::string, std::vector<std::byte>>& files, std::string key, const std::string& name,
               std::optional<std::uint64_t> limit)
      : Forwarding(Limited(name, limit)), files_(files), key_(std::move(key)) {}
  void Commit() override { files_[key_] = inner_->TakeBytes(); }

 private:
  // The file system's own map, so the output must not be committed after the file system is gone.
  std::map<std::string, std::vector<std::byte>>& files_;
  std::string key_;
};

}  // namespace

std::string MemoryFileSystem::Plain(const std::string& name) {
  bool absolute = !name.empty() && name[0] == '/';
  std::vector<std::string> parts;
  std::size_t from = 0;
  // With <= a trailing slash gives one last empty part, which is dropped like "." and the gap in
  // "d//a".
  while (from <= name.size()) {
    std::size_t slash = name.find('/', from);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(from, slash - from);
    if (part == "..") {
      // ".." removes the part before it. With none left it is kept in a relative name and dropped
      // at the root: "d/../../a" becomes "../a", but "/d/../../a" becomes "/a".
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
  // "", "." and "d/.." all come down to an empty key, which names no file.
  if (key.empty() || key == "/") throw FileError("Cannot create", name, std::strerror(ENOENT));
  return std::make_unique<MemoryOutput>(files_, key, name, writeLimit_);
}

std::unique_ptr<Stream> MemoryFileSystem::CreateScratch(const std::string& forName) {
  return Limited(forName, writeLimit_);
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  return Plain(a) == Plain(b);
}

void MemoryFileSystem::Put(const std::string& name, std::vector<std::byte> bytes) {
  files_[Plain(name)] = std::move(bytes);
}

void MemoryFileSystem::Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::byte> copy(bytes.size());
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
  Put(name, std::move(copy));
}

// The pointer leads into the map: a later Put() or commit under the same name changes the bytes it
// shows.
const std::vector<std::byte>* MemoryFileSystem::Find(const std::string& name) const {
  auto it = files_.find(Plain(name));
  return it == files_.end() ? nullptr : &it->second;
}

// A missing file and an empty one both give an empty vector; Find() tells them apart.
std::vector<std::uint8_t> MemoryFileSystem::Get(const std::string& name) const {
  const auto* bytes = Find(name);
  if (!bytes) return {};
  std::vector<std::uint8_t> copy(bytes->size());
  if (!copy.empty()) std::memcpy(copy.data(), bytes->data(), copy.size());
  return copy;
}

}  // namespace beatloom
