/*
 * Collects the text put into a stream and writes it to a descriptor in whole lines. Both overflow
 * and xsputn add to pending_, which WriteLines drains; Finish and the destructor also send an
 * unfinished last line. The first error stays in error_ and stops later writing.
 */
#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "resources/strings.h"

namespace beatloom {

StandardOutput::StandardOutput(int fd, std::ostream& stream) : fd_(fd), stream_(stream) {
#ifndef _WIN32
  // open takes the lowest free number, so going upwards fills each gap with its own number: with
  // only 1 closed, /dev/null becomes 1.
  for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard)
    if (::fcntl(standard, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", O_RDONLY | O_CLOEXEC);
#endif
  previous_ = stream_.rdbuf(this);
}

StandardOutput::~StandardOutput() {
  WriteLines(true);
  stream_.rdbuf(previous_);
}

bool StandardOutput::Finish() {
  WriteLines(true);
  if (error_ == 0) return true;
  std::cerr << kAppTitle << ": Cannot write standard output: " << std::strerror(error_) << std::endl;
  return false;
}

int StandardOutput::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  xsputn(&one, 1);
  return c;
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  WriteLines(false);
  // The full count even after a failed write, so the stream stays good and the failure shows only
  // in error_.
  return count;
}

// A flush writes the complete lines only: std::cerr flushes after every part of a line.
int StandardOutput::sync() {
  WriteLines(false);
  return 0;
}

// Every complete line, or everything; after the first failure, nothing more is tried.
void StandardOutput::WriteLines(bool all) {
  // With no newline, npos + 1 wraps to 0 and nothing goes out; "ab\ncd" gives 3 and keeps "cd".
  const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;
  std::size_t done = 0;
  while (error_ == 0 && done < end) {
    const ssize_t put = ::write(fd_, pending_.data() + done, end - done);
    if (put < 0 && errno == EINTR) continue;
    // A write of nothing counts as an error too, or the loop might never end.
    if (put <= 0) error_ = put < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(put);
  }
  pending_.erase(0, error_ == 0 ? end : pending_.size());
}

}  // namespace beatloom
