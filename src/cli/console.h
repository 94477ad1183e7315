#pragma once

// Windows only: what the command line needs of the system there, besides files.

#include <string>
#include <vector>

namespace beatloom {

// The program's arguments in UTF-8, as the system holds them (in UTF-16), whatever the console's
// code page; argv points into them while they live.
class WideArguments {
 public:
  WideArguments();
  int Count() const { return static_cast<int>(pointers_.size()) - 1; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

// The standard streams carry the bytes as they are: no line end is changed either way.
void BinaryStandardStreams();

}  // namespace beatloom
