#include "io/unnamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "io/stream.h"

namespace beatloom {
namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

int Made(const std::string& action, const std::string& forName, const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string pattern = folder + "/beatloom-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0) throw FileError(action, forName, "no temporary file can be made in " + folder + ": " + Reason(errno));
  return fd;
}

}  // namespace

UnnamedFile::UnnamedFile(const std::string& action, const std::string& name, const std::string& folder)
    : folder_(folder.empty() ? TemporaryFolder() : folder), system_(Made(action, name, folder_)), name_(name) {}

UnnamedFile::~UnnamedFile() { ::close(static_cast<int>(system_)); }

std::size_t UnnamedFile::ReadAt(std::span<std::byte> into, std::uint64_t at) const {
  for (;;) {
    const ssize_t got = ::pread(static_cast<int>(system_), into.data(), into.size(), static_cast<off_t>(at));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError("Cannot read", name_, Reason(errno));
  }
}

void UnnamedFile::WriteAt(std::span<const std::byte> bytes, std::uint64_t at) const {
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(static_cast<int>(system_), bytes.data(), bytes.size(), static_cast<off_t>(at));
    // An interrupted call wrote nothing and is repeated. A partial one moves both ends on: 4,096
    // of 8,192 bytes put at 100 leave 4,096 for offset 4,196.
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileError("Cannot write", name_, Reason(errno));
    bytes = bytes.subspan(static_cast<std::size_t>(put));
    at += static_cast<std::uint64_t>(put);
  }
}

std::uint64_t UnnamedFile::Size() const {
  struct stat info {};
  if (::fstat(static_cast<int>(system_), &info) != 0) throw FileError("Cannot read", name_, Reason(errno));
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace beatloom
