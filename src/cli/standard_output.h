#pragma once

#include <streambuf>
#include <string>

namespace beatloom {

// Standard output of the command line, under std::cout while it lives: written a line at a time
// as the texts are drawn, and watched, so that a closed pipe or a full disk behind it is told
// on standard error rather than ending the run or passing unnoticed. A standard stream that the
// caller closed is held by a descriptor that cannot be written, so that no file of the run ever
// takes its number.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput();
  ~StandardOutput() override;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes what is left; after a failed write, says so on standard error and gives false.
  bool Finish();

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void WriteLines(bool all);

  std::string pending_;
  int error_ = 0;
  std::streambuf* previous_;
};

}  // namespace beatloom
