#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace beatloom {

// A failure of a file operation, worded for the user: "Cannot open 'beat.wav': No such file
// or directory".
class FileError : public std::runtime_error {
 public:
  // "action 'path': reason", or with `place` "action 'path' place: reason".
  FileError(std::string action, std::string path, std::string reason, const std::string& place = {});
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// The one byte stream every file of the core goes through. Read returns fewer bytes than asked
// only at the end; every failure throws FileError naming the stream's file.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual std::size_t Read(std::span<std::byte> into) = 0;
  virtual void Write(std::span<const std::byte> bytes) = 0;
  virtual void Seek(std::uint64_t offset) = 0;
  virtual std::uint64_t Tell() = 0;
  virtual std::uint64_t Size() = 0;
  virtual const std::string& Name() const = 0;

  // Reads until `into` is full or the end is met.
  std::size_t ReadFull(std::span<std::byte> into);
  // Appends `count` bytes of `from`, starting at its current position; returns the bytes copied
  // (fewer at the end of `from`).
  std::uint64_t CopyFrom(Stream& from, std::uint64_t count);
};

// Hands every call to the stream it holds, so that a wrapper overrides only what it changes.
template <class Interface, class Inner = Interface>
class Forwarding : public Interface {
 public:
  explicit Forwarding(std::unique_ptr<Inner> inner) : inner_(std::move(inner)) {}
  std::size_t Read(std::span<std::byte> into) override { return inner_->Read(into); }
  void Write(std::span<const std::byte> bytes) override { inner_->Write(bytes); }
  void Seek(std::uint64_t offset) override { inner_->Seek(offset); }
  std::uint64_t Tell() override { return inner_->Tell(); }
  std::uint64_t Size() override { return inner_->Size(); }
  const std::string& Name() const override { return inner_->Name(); }

 protected:
  std::unique_ptr<Inner> inner_;
};

// A stream that only reads: a write is refused as on a file opened for reading.
class ReadOnlyStream : public Stream {
 public:
  void Write(std::span<const std::byte> bytes) override;
};

// The bytes of `source` from `begin` to `end` (or its end), as a stream of their own.
class StreamSlice : public ReadOnlyStream {
 public:
  StreamSlice(Stream& source, std::uint64_t begin, std::uint64_t end) : source_(source), begin_(begin), end_(end) {}
  std::size_t Read(std::span<std::byte> into) override;
  void Seek(std::uint64_t offset) override { position_ = offset; }
  std::uint64_t Tell() override { return position_; }
  std::uint64_t Size() override;
  const std::string& Name() const override { return source_.Name(); }

 private:
  Stream& source_;
  std::uint64_t begin_;
  std::uint64_t end_;
  std::uint64_t position_ = 0;
};

// A stream over bytes in memory, for tests and fuzzers. `failWriteAfter` makes any write that
// would grow the stream past that many bytes fail, as a full disk does.
class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::string name, std::vector<std::byte> bytes = {});
  std::size_t Read(std::span<std::byte> into) override;
  void Write(std::span<const std::byte> bytes) override;
  void Seek(std::uint64_t offset) override;
  std::uint64_t Tell() override { return position_; }
  std::uint64_t Size() override { return bytes_.size(); }
  const std::string& Name() const override { return name_; }

  const std::vector<std::byte>& Bytes() const { return bytes_; }
  std::vector<std::byte> TakeBytes() { return std::move(bytes_); }
  void FailWritesAfter(std::uint64_t limit) { writeLimit_ = limit; }

 private:
  std::string name_;
  std::vector<std::byte> bytes_;
  std::uint64_t position_ = 0;
  std::uint64_t writeLimit_ = UINT64_MAX;
};

}  // namespace beatloom
