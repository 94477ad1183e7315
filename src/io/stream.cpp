#include "io/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace beatloom {

FileError::FileError(std::string action, std::string path, std::string reason, const std::string& place)
    : std::runtime_error(action + " '" + path + "'" + (place.empty() ? "" : " " + place) + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::size_t Stream::ReadFull(std::span<std::byte> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    std::size_t got = Read(into.subspan(done));
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::uint64_t Stream::CopyFrom(Stream& from, std::uint64_t count) {
  // A megabyte per read and write, so that even a long output takes few system calls. The
  // kernel's own copy between files is slower on common file systems: it goes a page at a time.
  std::vector<std::byte> buffer(1 << 20);
  std::uint64_t copied = 0;
  while (copied < count) {
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), count - copied));
    std::size_t got = from.ReadFull(std::span(buffer).first(want));
    // A short last piece is written before the loop ends. For a count of 2,500,000 the pieces are
    // 1,048,576 twice, then 402,848.
    Write(std::span(buffer).first(got));
    copied += got;
    if (got < want) break;
  }
  return copied;
}

std::uint64_t StreamSlice::Size() {
  const std::uint64_t end = std::min(end_, source_.Size());
  return end > begin_ ? end - begin_ : 0;
}

std::size_t StreamSlice::Read(std::span<std::byte> into) {
  const std::uint64_t size = Size();
  if (position_ >= size) return 0;
  source_.Seek(begin_ + position_);
  const std::size_t got =
      source_.Read(into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), size - position_))));
  position_ += got;
  return got;
}

void ReadOnlyStream::Write(std::span<const std::byte>) {
  throw FileError("Cannot write", Name(), std::strerror(EBADF));
}

MemoryStream::MemoryStream(std::string name, std::vector<std::byte> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

std::size_t MemoryStream::Read(std::span<std::byte> into) {
  // Seek may leave the position past the end; this reads as the end and keeps the subtraction
  // below from wrapping.
  if (position_ >= bytes_.size()) return 0;
  auto n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), bytes_.size() - position_));
  std::memcpy(into.data(), bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void MemoryStream::Write(std::span<const std::byte> bytes) {
  std::uint64_t end = position_ + bytes.size();
  // Checked before anything changes, so a refused write leaves bytes and position as they were.
  if (end > writeLimit_) throw FileError("Cannot write", name_, std::strerror(ENOSPC));
  // A gap left by Seek is filled with zeros: 5 bytes written at 15 into 10 bytes give a size of
  // 20.
  if (end > bytes_.size()) bytes_.resize(static_cast<std::size_t>(end));
  std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
  position_ = end;
}

void MemoryStream::Seek(std::uint64_t offset) { position_ = offset; }

}  // namespace beatloom
