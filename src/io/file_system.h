#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/stream.h"

namespace beatloom {

// An output under construction. Bytes go to a temporary place beside the target; only
// Commit() makes them the target's content. Destroyed without Commit(), it leaves the target as
// it was and no temporary file behind.
class OutputFile : public Stream {
 public:
  virtual void Commit() = 0;
};

// Where the core's files live: the disk for the programs, memory for tests and fuzzers.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<Stream> OpenRead(const std::string& name) = 0;
  virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& name) = 0;
  // Room for work on the way to the output `forName`, such as a file to encode into it at its
  // commit: never asked about, never committed, and gone with the stream however the run ends.
  virtual std::unique_ptr<Stream> CreateScratch(const std::string& forName) = 0;
  // True when both names reach one file: an existing one by its identity, not its spelling, or
  // one yet to be made by the same name in the same folder.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // True when `name` reaches a file that an output of that name would replace.
  virtual bool Exists(const std::string& name) = 0;
};

// Only regular files are read or replaced: a FIFO, device, socket or folder is refused by name,
// without waiting on it. An output named through a link replaces the file that the link names,
// keeping that file's mode and, where the process may set it, its owner. The programs call
// HandleFileSignals() once, so that a write past the file-size limit fails as any other and a
// signal leaves no temporary file.
class DiskFileSystem : public FileSystem {
 public:
  std::unique_ptr<Stream> OpenRead(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  // An unnamed file in the output's folder.
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  bool Exists(const std::string& name) override;
};

// Files as named byte vectors in one folder tree without links: names that differ only in
// spelling ("./a.wav", "a.wav", "d//a.wav") reach the same file. A write limit makes every
// output fail once it would grow past that many bytes, as a full disk does.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<Stream> OpenRead(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override;
  bool SameFile(const std::string& a, const std::string& b) override;

  void Put(const std::string& name, std::vector<std::byte> bytes);
  void Put(const std::string& name, const std::vector<std::uint8_t>& bytes);
  const std::vector<std::byte>* Find(const std::string& name) const;
  std::vector<std::uint8_t> Get(const std::string& name) const;
  bool Exists(const std::string& name) override { return Find(name) != nullptr; }
  void FailWritesAfter(std::uint64_t limit) { writeLimit_ = limit; }
  // Every file, by its plain spelling.
  const std::map<std::string, std::vector<std::byte>>& Files() const { return files_; }

  // "./a.wav" and "d//./a.wav" become "a.wav" and "d/a.wav"; ".." steps back a folder.
  static std::string Plain(const std::string& name);

 private:
  std::map<std::string, std::vector<std::byte>> files_;
  std::optional<std::uint64_t> writeLimit_;
};

}  // namespace beatloom
