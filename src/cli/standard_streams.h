#pragma once

#include <memory>
#include <string>

#include "audio/file_system.h"

namespace beatloom {

// The command line's files: those of `disk`, where the name "-" is standard input to read and
// standard output to write.
//
// Standard input is read once, to its end, into an unnamed temporary file in $TMPDIR (or /tmp),
// and every opening of "-" reads that copy: the readers seek (a header is read twice, a gate
// makes two passes, a decoder looks around), which a pipe cannot.
//
// An output to standard output is written to an unnamed temporary file in the same way, and its
// commit copies that file to standard output whole: the commands write their headers before the
// sizes are known and fix them at the end, which standard output cannot take back. So a run that
// fails writes nothing there.
//
// Any other name whose file exists and is not a regular file (a device, FIFO or socket,
// /dev/stdout among them) is refused as an output, with "-" offered in its place.
class StandardStreams : public FileSystem {
 public:
  explicit StandardStreams(FileSystem& disk) : disk_(disk) {}

  std::unique_ptr<Stream> OpenRead(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  // "-" is never the same file as another name, nor as itself: it reads one stream and writes
  // another.
  bool SameFile(const std::string& a, const std::string& b) override;

  static constexpr const char* kName = "-";
  // An unnamed temporary file, shared by the streams over it.
  class Spool;

 private:
  FileSystem& disk_;
  std::shared_ptr<Spool> input_;
};

}  // namespace beatloom
