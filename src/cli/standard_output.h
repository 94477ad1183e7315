#pragma once

#include <iostream>
#include <streambuf>
#include <string>

#include <unistd.h>

namespace beatloom {

// A standard stream of the command line, under `stream` (std::cout or std::cerr) while it lives:
// each line goes out in one write as it is completed, so that the lines of runs that share one
// file never break into one another. Standard output is watched, so that a closed pipe or a
// full disk behind it is told on standard error rather than ending the run or passing unnoticed.
// A standard stream that the caller closed is held by a descriptor that cannot be written, so
// that no file of the run ever takes its number.
class StandardOutput : public std::streambuf {
 public:
  explicit StandardOutput(int fd = STDOUT_FILENO, std::ostream& stream = std::cout);
  ~StandardOutput() override;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes what is left; after a failed write, says so on standard error and gives false.
  bool Finish();
  // The error of the first write that failed, or 0.
  int Error() const { return error_; }

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void WriteLines(bool all);

  int fd_;
  std::ostream& stream_;
  std::string pending_;
  int error_ = 0;
  std::streambuf* previous_;
};

}  // namespace beatloom
