#pragma once

#include <optional>

#include <QStringList>

namespace beatloom {

// What the window program's command line asks for, read with Qt's parser before any window or
// display exists: the files to open, or the exit status of a run that ends at once.
struct StartRequest {
  QStringList files;
  std::optional<int> exitStatus;
};

// `arguments` as the process got them, the program's name first. --help and --version print
// on standard output and end with 0; an unknown option or a missing value is refused on
// standard error and ends with 2. The toolkit's own options (-platform, -style ...) are let
// through for the application to take.
StartRequest ReadCommandLine(const QStringList& arguments);

// The process's arguments as the toolkit reads them: in the local encoding, or on Windows from
// the system's UTF-16 command line, whatever the code page.
QStringList ProcessArguments(int argc, char** argv);

}  // namespace beatloom
