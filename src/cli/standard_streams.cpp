#include "cli/standard_streams.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "read/decoded_stream.h"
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

class StandardOutputFile : public SpoolOutput {
 public:
  StandardOutputFile() : SpoolOutput(StandardStreams::kName) {}
  void Commit() override { spool_->Drain(STDOUT_FILENO); }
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
    const DecodedStream decoded(std::make_unique<UnnamedStream>(spool_));
    const DecodedFormat& format = decoded.Format();
    planned_.push_back({Name(), format.channels, format.sampleRate, format.frames, inner_->Size()});
  }

 private:
  std::vector<PlannedFile>& planned_;
};

}  // namespace

std::unique_ptr<Stream> StandardStreams::OpenRead(const std::string& name) {
  if (name != kName) return disk_.OpenRead(name);
  if (!input_) {
    auto spool = std::make_shared<Spool>("Cannot read", name);
    spool->Fill(STDIN_FILENO);
    // Nothing to tell a format by: said as it is, not as a format not recognised.
    if (spool->Size() == 0) throw FileError("Cannot read", name, "standard input is empty");
    input_ = std::move(spool);
  }
  return std::make_unique<InputStream>(input_);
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
  if (dryRun_) return std::make_unique<PlannedOutput>(name, planned_);
  if (name == kName) return std::make_unique<StandardOutputFile>();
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
