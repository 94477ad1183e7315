#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "io/planned_file.h"
#include "read/sound_info.h"

namespace beatloom {

// The command line's files: those of `disk`, where the name "-" is standard input to read and
// standard output to write.
//
// Standard input is read once, to its end, into an unnamed temporary file (UnnamedFile),
// and every opening of "-" reads that copy: the readers seek (a header is read twice, a gate
// makes two passes, a decoder looks around), which a pipe cannot. An input named by a pipe or
// FIFO (`<(command)`, /dev/fd/N) is read once in the same way; a device is refused as the disk
// refuses it.
//
// An output to standard output is written to an unnamed temporary file in the same way, and its
// commit copies that file to standard output whole: the commands write their headers before the
// sizes are known and fix them at the end, which standard output cannot take back. So a run that
// fails writes nothing there.
//
// Any other name whose file exists and is not a regular file (a device, FIFO or socket,
// /dev/stdout among them) is refused as an output, with "-" offered in its place.
//
// In a dry run every output is refused as the run would refuse it, then made in an unnamed
// temporary file, and its commit only notes what the file would be: nothing is written.
class StandardStreams : public FileSystem {
 public:
  explicit StandardStreams(FileSystem& disk, bool dryRun = false) : disk_(disk), dryRun_(dryRun) {}

  std::unique_ptr<Stream> OpenRead(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override;
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override;
  // "-" is never the same file as another name, nor as itself: it reads one stream and writes
  // another.
  bool SameFile(const std::string& a, const std::string& b) override;
  // Standard output replaces nothing.
  bool Exists(const std::string& name) override { return name != kName && disk_.Exists(name); }

  // The files a dry run would have written, in the order of their commits.
  const std::vector<PlannedFile>& Planned() const { return planned_; }

  // An output a run wrote, as it reads back after its commit.
  struct WrittenFile {
    std::string name;
    SoundInfo info;
    std::uint64_t bytes = 0;
  };
  // From now on every output committed is read back and kept in Written().
  void ReportWritten() { report_ = true; }
  const std::vector<WrittenFile>& Written() const { return written_; }

  static constexpr const char* kName = "-";
  // An unnamed temporary file, shared by the streams over it.
  class Spool;

 private:
  void CheckOutput(const std::string& name) const;

  FileSystem& disk_;
  bool dryRun_;
  std::shared_ptr<Spool> input_;
  std::map<std::string, std::shared_ptr<Spool>> pipes_;
  std::vector<PlannedFile> planned_;
  bool report_ = false;
  std::vector<WrittenFile> written_;
};

}  // namespace beatloom
