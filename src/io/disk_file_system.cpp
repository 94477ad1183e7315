#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "io/file_system.h"
#include "io/signal_cleanup.h"
#include "io/unnamed_file.h"

namespace beatloom {
namespace {

std::string Reason(int error) { return std::strerror(error); }

class DiskStream : public Stream {
 public:
  DiskStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskStream() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::size_t Read(std::span<std::byte> into) override {
    for (;;) {
      ssize_t got = ::read(fd_, into.data(), into.size());
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw FileError("Cannot read", name_, Reason(errno));
    }
  }

  void Write(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0) {
        if (errno == EINTR) continue;
        throw FileError("Cannot write", name_, Reason(errno));
      }
      bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
  }

  void Seek(std::uint64_t offset) override {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
      throw FileError("Cannot seek in", name_, Reason(errno));
  }

  std::uint64_t Tell() override {
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) throw FileError("Cannot seek in", name_, Reason(errno));
    return static_cast<std::uint64_t>(at);
  }

  std::uint64_t Size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw FileError("Cannot read", name_, Reason(errno));
    return static_cast<std::uint64_t>(info.st_size);
  }

  const std::string& Name() const override { return name_; }

 protected:
  int ReleaseFd() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
  std::string name_;
};

// An open file descriptor, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Where an output's bytes end up: the folder, held open, and the name in it of the file that
// the output's name reaches through its links. What is found there now, if anything.
struct Place {
  Descriptor folder;
  std::string base;
  std::optional<struct stat> existing;
};

class DiskOutput : public OutputFile {
 public:
  DiskOutput(int fd, Place place, std::string temporary, std::string name)
      : stream_(fd, name),
        name_(std::move(name)),
        folder_(std::move(place.folder)),
        base_(std::move(place.base)),
        temporary_(std::move(temporary)),
        cleanup_(folder_.Fd(), temporary_, name_) {}
  ~DiskOutput() override {
    if (!committed_) ::unlinkat(folder_.Fd(), temporary_.c_str(), 0);
  }

  std::size_t Read(std::span<std::byte> into) override { return stream_.Read(into); }
  void Write(std::span<const std::byte> bytes) override { stream_.Write(bytes); }
  void Seek(std::uint64_t offset) override { stream_.Seek(offset); }
  std::uint64_t Tell() override { return stream_.Tell(); }
  std::uint64_t Size() override { return stream_.Size(); }
  const std::string& Name() const override { return name_; }

  void Commit() override {
    if (::close(stream_.Release()) != 0) throw FileError("Cannot write", name_, Reason(errno));
    // Renamed, the file is the target and no longer a temporary one for a signal to remove or
    // report: the rename and the end of its cleanup entry are one step for the handler.
    const SignalsHeld held;
    if (::renameat(folder_.Fd(), temporary_.c_str(), folder_.Fd(), base_.c_str()) != 0)
      throw FileError("Cannot write", name_, Reason(errno));
    committed_ = true;
    cleanup_.End();
  }

 private:
  struct Owned : DiskStream {
    using DiskStream::DiskStream;
    int Release() { return ReleaseFd(); }
  } stream_;
  std::string name_;
  Descriptor folder_;
  std::string base_;
  std::string temporary_;
  SignalCleanup cleanup_;  // left before the folder closes
  bool committed_ = false;
};

std::pair<std::string, std::string> FolderAndBase(const std::string& name) {
  auto slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

std::string ReadLink(int folder, const std::string& base, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlinkat(folder, base.c_str(), target.data(), target.size());
    if (length < 0) throw FileError("Cannot create", name, Reason(errno));
    if (static_cast<std::size_t>(length) < target.size()) return target.substr(0, static_cast<std::size_t>(length));
    target.resize(target.size() * 2);
  }
}

// Follows the links of `name` to the file it names, which may be yet to be made, so that the
// temporary file lies beside that file and the rename replaces it, not the link.
Place PlaceOf(const std::string& name) {
  constexpr int kMostLinks = 40;
  std::string path = name;
  for (int links = 0;; ++links) {
    auto [folderName, base] = FolderAndBase(path);
    if (base.empty() || base == "." || base == "..") {
      struct stat info {};
      throw FileError("Cannot create", name, Reason(::stat(path.c_str(), &info) == 0 ? EISDIR : errno));
    }
    Place place{Descriptor(::open(folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), base, std::nullopt};
    if (place.folder.Fd() < 0) throw FileError("Cannot create", name, Reason(errno));
    struct stat info {};
    if (::fstatat(place.folder.Fd(), base.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return place;
    if (!S_ISLNK(info.st_mode)) {
      place.existing = info;
      return place;
    }
    if (links == kMostLinks) throw FileError("Cannot create", name, Reason(ELOOP));
    const std::string target = ReadLink(place.folder.Fd(), base, name);
    path = target.starts_with('/') ? target : folderName + "/" + target;
  }
}

// ".NAME.XXXXXX" with six random letters or digits; NAME is cut short where the folder's limit on
// a name needs it, so that every name an output may have leaves room for its temporary one.
std::string TemporaryName(int folder, const std::string& base) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const long limit = ::fpathconf(folder, _PC_NAME_MAX);
  const std::size_t room = static_cast<std::size_t>(limit > 8 ? limit : NAME_MAX) - 8;
  std::random_device random;
  std::string name = "." + base.substr(0, room) + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// A replaced file keeps its mode, and its owner where this process may give it away; the
// set-id bits only with the owner, never on a file of ours.
void KeepOwnerAndMode(int fd, const struct stat& existing) {
  const bool ownerKept = (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid()) ||
                         ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
  if (!ownerKept && ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Not one of this process's groups either: the file keeps the process's group, as expected
    // of a user without privileges.
  }
  mode_t mode = existing.st_mode & 07777;
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  ::fchmod(fd, mode);
}

// Only regular files are read or replaced.
void RefuseUnlessRegular(const std::string& action, const std::string& name, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw FileError(action, name, Reason(EISDIR));
  if (!S_ISREG(info.st_mode)) throw FileError(action, name, "it is not a regular file");
}

}  // namespace

std::unique_ptr<Stream> DiskFileSystem::OpenRead(const std::string& name) {
  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may
  // act on the device. Then opened without blocking, in case the name has changed since.
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) RefuseUnlessRegular("Cannot open", name, info);
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Fd() < 0) throw FileError("Cannot open", name, Reason(errno));
  if (::fstat(fd.Fd(), &info) != 0) throw FileError("Cannot open", name, Reason(errno));
  RefuseUnlessRegular("Cannot open", name, info);
  const int flags = ::fcntl(fd.Fd(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw FileError("Cannot open", name, Reason(errno));
  return std::make_unique<DiskStream>(fd.Release(), name);
}

std::unique_ptr<OutputFile> DiskFileSystem::CreateOutput(const std::string& name) {
  if (name.empty()) throw FileError("Cannot create", name, Reason(ENOENT));
  Place place = PlaceOf(name);
  if (place.existing) RefuseUnlessRegular("Cannot create", name, *place.existing);
  // Private until it has the replaced file's owner and mode; a new file gets the umask's.
  const mode_t mode = place.existing ? 0600 : 0666;
  for (int attempt = 0;; ++attempt) {
    const SignalsHeld held;  // until the new file is in the signal handler's table
    std::string temporary = TemporaryName(place.folder.Fd(), place.base);
    const int fd = ::openat(place.folder.Fd(), temporary.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST && attempt < 100) continue;
    if (fd < 0) throw FileError("Cannot create", name, Reason(errno));
    if (place.existing) KeepOwnerAndMode(fd, *place.existing);
    return std::make_unique<DiskOutput>(fd, std::move(place), std::move(temporary), name);
  }
}

bool DiskFileSystem::Exists(const std::string& name) {
  // Through its links; a folder, FIFO or device is refused by an output, never replaced.
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists != secondExists) return false;
  if (firstExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  // Two files yet to be made are one when they would get one name in one folder.
  const auto [folderA, baseA] = FolderAndBase(a);
  const auto [folderB, baseB] = FolderAndBase(b);
  return !baseA.empty() && baseA == baseB && SameFile(folderA, folderB);
}

std::unique_ptr<Stream> DiskFileSystem::CreateScratch(const std::string& forName) {
  return std::make_unique<UnnamedStream>(
      std::make_shared<UnnamedFile>("Cannot create", forName, FolderAndBase(forName).first));
}

}  // namespace beatloom
