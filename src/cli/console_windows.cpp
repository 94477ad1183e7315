/*
 * Fetches the command line from Windows in UTF-16 to keep it as UTF-8, and sets the standard
 * streams to binary.
 */
#include "cli/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "io/windows_names.h"

namespace beatloom {

WideArguments::WideArguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 0; wide && i < count; ++i) arguments_.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  // A second pass, since growing arguments_ may move its strings and leave earlier pointers
  // dangling.
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  // The null that ends argv, which Count() leaves out.
  pointers_.push_back(nullptr);
}

void BinaryStandardStreams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace beatloom
