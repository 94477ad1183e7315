#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace beatloom {

// A temporary file that has no name, so that nothing is left behind however the process ends:
// in $TMPDIR (or /tmp), or on Windows in the user's temporary folder, where it goes when it is
// closed. Reads and writes are at an offset, so that several streams may share it; their
// failures name `name`, the file it stands for.
class UnnamedFile {
 public:
  // `action` words the failure to make it ("Cannot create", "Cannot read").
  UnnamedFile(const std::string& action, const std::string& name);
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  // As many bytes as `into` takes from `at`, fewer only at the end.
  std::size_t ReadAt(std::span<std::byte> into, std::uint64_t at) const;
  void WriteAt(std::span<const std::byte> bytes, std::uint64_t at) const;
  std::uint64_t Size() const;
  const std::string& Name() const { return name_; }

 private:
  std::intptr_t system_;  // the descriptor, or on Windows the handle
  std::string name_;
};

}  // namespace beatloom
