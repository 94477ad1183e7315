#include "app/command_line.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace beatloom {

// The narrow arguments hold the code page's characters alone: they are read again from the
// command line the process was given.
QStringList ProcessArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  QStringList arguments;
  for (int i = 0; wide && i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
  ::LocalFree(wide);
  return arguments;
}

}  // namespace beatloom
