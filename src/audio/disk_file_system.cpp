/*
 * Implements files on disk through POSIX calls. Streams work directly on a file descriptor, while
 * an output is written to a dot-named temporary beside its target and takes the target's name only
 * at Commit. An output destroyed before that removes its temporary, so an existing target keeps
 * its old content until the new one is complete. Failed opens, reads, writes and renames are
 * thrown as FileError with the system's reason.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "audio/file_system.h"

namespace beatloom {
namespace {

std::string Reason(int error) { return std::strerror(error); }

class DiskStream : public Stream {
 public:
  DiskStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskStream() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // May give fewer bytes than asked for; 0 for a non-empty `into` means the end of the file. A
  // call interrupted by a signal is tried again.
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
      // The kernel may take only part of the bytes: if 1000 of 4096 are put, the loop goes on with
      // the other 3096.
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

  // Disk to disk, the kernel copies without the bytes passing through this process.
  std::uint64_t CopyFrom(Stream& from, std::uint64_t count) override {
    auto* disk = dynamic_cast<DiskStream*>(&from);
    if (!disk) return Stream::CopyFrom(from, count);
    std::uint64_t copied = 0;
    while (copied < count) {
      // Null offsets make the kernel use and advance both descriptors' own positions, so the
      // fallback below can carry on exactly where the kernel stopped.
      ssize_t done = ::copy_file_range(disk->fd_, nullptr, fd_, nullptr,
                                       static_cast<std::size_t>(count - copied), 0);
      if (done < 0) {
        if (errno == EINTR) continue;
        // These errors mean the kernel cannot copy between this pair, for example across file
        // systems, not that the copy itself failed.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
          return copied + Stream::CopyFrom(from, count - copied);
        throw FileError("Cannot write", name_, Reason(errno));
      }
      // The source ended early; the caller sees it from a result smaller than `count`.
      if (done == 0) break;
      copied += static_cast<std::uint64_t>(done);
    }
    return copied;
  }

 protected:
  int ReleaseFd() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  // Owned by the stream; -1 once released, so that the destructor does not close it again.
  int fd_;
  std::string name_;
};

class DiskOutput : public OutputFile {
 public:
  DiskOutput(int fd, std::string target, std::string temporary)
      : stream_(fd, target), target_(std::move(target)), temporary_(std::move(temporary)) {}
  ~DiskOutput() override {
    if (!committed_) ::unlink(temporary_.c_str());
  }

  std::size_t Read(std::span<std::byte> into) override { return stream_.Read(into); }
  void Write(std::span<const std::byte> bytes) override { stream_.Write(bytes); }
  void Seek(std::uint64_t offset) override { stream_.Seek(offset); }
  std::uint64_t Tell() override { return stream_.Tell(); }
  std::uint64_t Size() override { return stream_.Size(); }
  const std::string& Name() const override { return target_; }
  std::uint64_t CopyFrom(Stream& from, std::uint64_t count) override {
    return stream_.CopyFrom(from, count);
  }

  void Commit() override {
    // Closing comes first because it can still report a failed write, and the target must not be
    // replaced then. If either step throws, committed_ stays false and the destructor removes the
    // temporary.
    if (::close(stream_.Release()) != 0) throw FileError("Cannot write", target_, Reason(errno));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
      throw FileError("Cannot write", target_, Reason(errno));
    committed_ = true;
  }

 private:
  struct Owned : DiskStream {
    using DiskStream::DiskStream;
    int Release() { return ReleaseFd(); }
  } stream_;
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};

// Keeps the temporary in the target's folder, since rename cannot move a file across file systems:
// "out/a.wav" gives "out/.a.wav.XXXXXX".
std::string TemporaryBeside(const std::string& target) {
  auto slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + base + ".XXXXXX";
}

// "a.wav" gives "." and "a.wav", "/a.wav" gives "/" and "a.wav"; a name ending in a slash gives an
// empty base.
std::pair<std::string, std::string> FolderAndBase(const std::string& name) {
  auto slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// Ignoring the signal makes a write past the process's file size limit fail with an error that
// Write can throw, instead of ending the process.
DiskFileSystem::DiskFileSystem() { std::signal(SIGXFSZ, SIG_IGN); }

std::unique_ptr<Stream> DiskFileSystem::OpenRead(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot open", name, Reason(errno));
  struct stat info {};
  // Opening a folder read-only succeeds, so it is refused here rather than at the first read.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw FileError("Cannot open", name, Reason(EISDIR));
  }
  return std::make_unique<DiskStream>(fd, name);
}

std::unique_ptr<OutputFile> DiskFileSystem::CreateOutput(const std::string& name) {
  if (name.empty()) throw FileError("Cannot create", name, Reason(ENOENT));
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw FileError("Cannot create", name, Reason(EISDIR));
  std::string pattern = TemporaryBeside(name);
  // mkostemp puts the real name into `pattern` and creates the file for its owner alone, hence the
  // change of mode afterwards.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot create", name, Reason(errno));
  ::fchmod(fd, NewFileMode());
  return std::make_unique<DiskOutput>(fd, name, pattern);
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
  // The folders are compared the same way, so "a.wav" and "./a.wav" match before either exists.
  return !baseA.empty() && baseA == baseB && SameFile(folderA, folderB);
}

}  // namespace beatloom
