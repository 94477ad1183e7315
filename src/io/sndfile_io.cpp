#include "io/sndfile_io.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <span>
#include <utility>

namespace beatloom {
namespace {

template <typename F>
sf_count_t Guard(void* user, F&& step) {
  auto& io = *static_cast<SndfileIo*>(user);
  try {
    return step(io.stream_);
  } catch (...) {
    // A later failure replaces an earlier one that has not been rethrown yet.
    io.failure_ = std::current_exception();
    return -1;
  }
}

sf_count_t Length(void* user) {
  return Guard(user, [](Stream& s) { return static_cast<sf_count_t>(s.Size()); });
}

sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
  return Guard(user, [&](Stream& s) -> sf_count_t {
    const auto base = static_cast<sf_count_t>(whence == SEEK_CUR ? s.Tell() : whence == SEEK_END ? s.Size() : 0);
    // A target before the start is refused with the stream unmoved: at position 10, SEEK_CUR with
    // -20 gives -10, so the result is -1.
    if (base + offset < 0) return -1;
    s.Seek(static_cast<std::uint64_t>(base + offset));
    return base + offset;
  });
}

// A read that fails is the end of the file to libsndfile: its FLAC reader takes a count of -1
// for a great many bytes read. The failure is thrown once libsndfile returns.
sf_count_t ReadInto(void* into, sf_count_t count, void* user) {
  return std::max<sf_count_t>(0, Guard(user, [&](Stream& s) {
    return static_cast<sf_count_t>(s.ReadFull(std::span(static_cast<std::byte*>(into), static_cast<std::size_t>(count))));
  }));
}

sf_count_t WriteFrom(const void* from, sf_count_t count, void* user) {
  return Guard(user, [&](Stream& s) {
    s.Write(std::span(static_cast<const std::byte*>(from), static_cast<std::size_t>(count)));
    return count;
  });
}

sf_count_t TellAt(void* user) {
  return Guard(user, [](Stream& s) { return static_cast<sf_count_t>(s.Tell()); });
}

SF_VIRTUAL_IO kIo{Length, SeekTo, ReadInto, WriteFrom, TellAt};

}  // namespace

std::string SndfileReason(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  // An encoder's refusal comes from its log, as "Error : Opus only supports ...".
  if (reason.starts_with("Error : ")) reason.erase(0, 8);
  while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
  return reason;
}

SNDFILE* SndfileIo::Open(int mode, SF_INFO& info, const std::string& action) {
  // libsndfile keeps the reason of a failed open in one place for the whole process: an open
  // on another thread would overwrite it before it is read.
  static std::mutex opening;
  std::string reason;
  {
    const std::lock_guard lock(opening);
    if (SNDFILE* file = sf_open_virtual(&kIo, mode, &info, this)) return file;
    reason = SndfileReason(nullptr);
  }
  // A failure of the stream itself is the real cause, so it goes ahead of libsndfile's reason.
  Rethrow();
  throw FileError(action, stream_.Name(), reason);
}

void SndfileIo::Rethrow() {
  // The exchange empties failure_ before the throw, so one failure is reported once.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace beatloom
