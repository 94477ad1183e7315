#include "cli/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "read/decoded_stream.h"
#include "read/sound_info.h"
#include "wav/wav_info.h"
#include "io/unnamed_file.h"
#include "cli/write_access.h"

namespace beatloom {
namespace {

std::string Reason(int error) { return std::strerror(error); }

void WriteAll(int fd, const std::byte* bytes, std::size_t count, const std::string& name) {
  while (count > 0) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileError("Cannot write", name, Reason(errno));
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
}

}  // namespace

// Each stream over it keeps its own position.
class StandardStreams::Spool : public UnnamedFile {
 public:
  using UnnamedFile::UnnamedFile;

  // Everything that `from` holds, to its end.
  void Fill(int from) const {
    std::vector<std::byte> buffer(1 << 20);
    std::uint64_t at = 0;
    for (;;) {
      const ssize_t got = ::read(from, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw FileError("Cannot read", Name(), Reason(errno));
      if (got == 0) return;
      WriteAt(std::span(buffer).first(static_cast<std::size_t>(got)), at);
      at += static_cast<std::uint64_t>(got);
    }
  }
  // Everything it holds, to `to`.
  void Drain(int to) const {
    std::vector<std::byte> buffer(1 << 20);
    for (std::uint64_t at = 0;;) {
      const std::size_t got = ReadAt(buffer, at);
      if (got == 0) return;
      WriteAll(to, buffer.data(), got, Name());
      at += got;
    }
  }
};

namespace {

// Reading only: standard input's copy is the same for every reader.
class InputStream : public UnnamedStream {
 public:
  using UnnamedStream::UnnamedStream;
  void Write(std::span<const std::byte>) override {
    throw FileError("Cannot write", Name(), Reason(EBADF));
  }
};

// An output made in an unnamed temporary file, its commit left to what it is for.
class SpoolOutput : public Forwarding<OutputFile, UnnamedStream> {
 public:
  explicit SpoolOutput(const std::string& name)
      : SpoolOutput(std::make_shared<StandardStreams::Spool>("Cannot create", name)) {}

 protected:
  std::shared_ptr<StandardStreams::Spool> spool_;

 private:
  explicit SpoolOutput(std::shared_ptr<StandardStreams::Spool> spool)
      : Forwarding(std::make_unique<UnnamedStream>(spool)), spool_(std::move(spool)) {}
};

// Standard output's file, read as its own file system, before it goes out.
class SpoolFiles : public FileSystem {
 public:
  explicit SpoolFiles(std::shared_ptr<StandardStreams::Spool> spool) : spool_(std::move(spool)) {}
  std::unique_ptr<Stream> OpenRead(const std::string&) override { return std::make_unique<InputStream>(spool_); }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override {
    throw FileError("Cannot create", name, Reason(EROFS));
  }
  std::unique_ptr<Stream> CreateScratch(const std::string& name) override {
    throw FileError("Cannot create", name, Reason(EROFS));
  }
  bool SameFile(const std::string&, const std::string&) override { return false; }
  bool Exists(const std::string&) override { return true; }

 private:
  std::shared_ptr<StandardStreams::Spool> spool_;
};

using WrittenFiles = std::vector<StandardStreams::WrittenFile>;

class StandardOutputFile : public SpoolOutput {
 public:
  explicit StandardOutputFile(WrittenFiles* report) : SpoolOutput(StandardStreams::kName), report_(report) {}
  void Commit() override {
    if (report_) {
      SpoolFiles files(spool_);
      report_->push_back({Name(), LayoutOf(files, Name()), spool_->Size()});
    }
    spool_->Drain(STDOUT_FILENO);
  }

 private:
  WrittenFiles* report_;
};

// A file on the disk, read back once it is in place.
class ReportedOutput : public Forwarding<OutputFile, OutputFile> {
 public:
  ReportedOutput(std::unique_ptr<OutputFile> output, FileSystem& disk, WrittenFiles& report)
      : Forwarding(std::move(output)), disk_(disk), report_(report) {}
  void Commit() override {
    const std::string name = Name();
    inner_->Commit();
    report_.push_back({name, LayoutOf(disk_, name), disk_.OpenRead(name)->Size()});
  }

 private:
  FileSystem& disk_;
  WrittenFiles& report_;
};

// A dry run's output: at its commit described, not written. A WAV file by its chunks, as info
// reads the commands' own files; any other format as libsndfile decodes it.
class PlannedOutput : public SpoolOutput {
 public:
  PlannedOutput(const std::string& name, std::vector<PlannedFile>& planned) : SpoolOutput(name), planned_(planned) {}
  void Commit() override {
    std::array<std::byte, 4> tag{};
    inner_->Seek(0);
    if (inner_->ReadFull(tag) == tag.size() && std::memcmp(tag.data(), "RIFF", 4) == 0) {
      inner_->Seek(0);
      const WavInfo info = WalkWavChunks(*inner_);
      planned_.push_back({Name(), info.channels, info.sampleRate, info.frames, inner_->Size()});
      return;
    }
    const DecodedStream decoded(std::make_unique<UnnamedStream>(spool_), Decoding::EveryPassAlike, Readings::None);
    const DecodedFormat& format = decoded.Format();
    planned_.push_back({Name(), format.channels, format.sampleRate, format.frames, inner_->Size()});
  }

 private:
  std::vector<PlannedFile>& planned_;
};

}  // namespace

namespace {

// A pipe or FIFO by name: `<(command)`, /dev/fd/N, a FIFO made with mkfifo.
bool IsPipe(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
#endif
}

// The pipe's bytes, to its end; it is opened as any reader of a FIFO opens it, waiting for its
// writer.
void FillFromPipe(const StandardStreams::Spool& spool, const std::string& name) {
#ifdef _WIN32
  const int fd = ::open(name.c_str(), O_RDONLY | O_BINARY | O_NOINHERIT);
#else
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (fd < 0) throw FileError("Cannot open", name, Reason(errno));
  try {
    spool.Fill(fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

}  // namespace

// Standard input and pipes are read once, whole, at their first opening.
std::unique_ptr<Stream> StandardStreams::OpenRead(const std::string& name) {
  const bool standardInput = name == kName;
  if (!standardInput && !IsPipe(name)) return disk_.OpenRead(name);
  std::shared_ptr<Spool>& read = standardInput ? input_ : pipes_[name];
  if (!read) {
    auto spool = std::make_shared<Spool>("Cannot read", name);
    if (standardInput) spool->Fill(STDIN_FILENO);
    else FillFromPipe(*spool, name);
    // Nothing to tell a format by: said as it is, not as a format not recognised.
    if (standardInput && spool->Size() == 0) throw FileError("Cannot read", name, "standard input is empty");
    read = std::move(spool);
  }
  return std::make_unique<InputStream>(read);
}

// An existing file that this user may not write is left alone, as cp leaves it (root may write
// any); a folder that cannot take the new file is named as the cause. A dry run, which makes
// nothing there, also refuses what making the file would meet: a folder, a missing folder.
void StandardStreams::CheckOutput(const std::string& name) const {
  const NameKind kind = KindOf(name);
  if (kind == NameKind::kOther)
    throw FileError("Cannot create", name,
                    "it is not a regular file; name the output '-' to write to standard output");
  if (kind == NameKind::kRegular)
    if (const auto refusal = MayReplace(name)) throw FileError("Cannot write", name, refusal->reason);
  if (dryRun_ && (name.empty() || kind == NameKind::kFolder))
    throw FileError("Cannot create", name, Reason(name.empty() ? ENOENT : EISDIR));
  const std::string folder = FolderOf(name, kind != NameKind::kNone);
  const auto refusal = MayCreateIn(folder);
  if (!refusal) return;
  if (refusal->denied)
    throw FileError("Cannot create", name, "the folder '" + folder + "' cannot take a new file: " + refusal->reason);
  if (dryRun_) throw FileError("Cannot create", name, refusal->reason);
}

std::unique_ptr<OutputFile> StandardStreams::CreateOutput(const std::string& name) {
  if (name != kName) CheckOutput(name);
  // Sound on a terminal is noise on the screen and can upset the terminal itself.
  if (name == kName && ::isatty(STDOUT_FILENO))
    throw FileError("Cannot write", name,
                    "standard output is a terminal; send the sound to a file with '> file' or to a program with "
                    "'| program'");
  if (dryRun_) return std::make_unique<PlannedOutput>(name, planned_);
  if (name == kName) return std::make_unique<StandardOutputFile>(report_ ? &written_ : nullptr);
  if (report_) return std::make_unique<ReportedOutput>(disk_.CreateOutput(name), disk_, written_);
  return disk_.CreateOutput(name);
}

// Standard output's, and a dry run's, in the temporary folder: neither writes beside its name.
std::unique_ptr<Stream> StandardStreams::CreateScratch(const std::string& forName) {
  if (forName != kName && !dryRun_) return disk_.CreateScratch(forName);
  return std::make_unique<UnnamedStream>(std::make_shared<UnnamedFile>("Cannot create", forName));
}

bool StandardStreams::SameFile(const std::string& a, const std::string& b) {
  if (a == kName || b == kName) return false;
  return disk_.SameFile(a, b);
}

}  // namespace beatloom
