// libsndfile reading our streams: a stream that fails in the middle of a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "io/file_system.h"
#include "read/sound_reader.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

// Files whose reads fail, as a disk's can, once `good` bytes of them were read.
class FailingFiles : public DiskFileSystem {
 public:
  explicit FailingFiles(std::uint64_t good) : good_(good) {}
  std::unique_ptr<Stream> OpenRead(const std::string& name) override {
    return std::make_unique<Failing>(DiskFileSystem::OpenRead(name), good_);
  }

 private:
  class Failing : public Forwarding<Stream> {
   public:
    Failing(std::unique_ptr<Stream> file, std::uint64_t good) : Forwarding(std::move(file)), left_(good) {}
    std::size_t Read(std::span<std::byte> into) override {
      if (left_ < into.size()) throw FileError("Cannot read", Name(), "Input/output error");
      left_ -= into.size();
      return inner_->Read(into);
    }

   private:
    std::uint64_t left_;
  };
  std::uint64_t good_;
};

// The decoder takes the failure as the file's end, and the reader's failure is the stream's,
// whatever the format; a FLAC decoder once took it for a read of a great many bytes.
TEST(SndfileIo, AReadThatFailsInTheMiddleOfAFileFailsItsReading) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  test::TempFolder folder;
  for (const char* name : {"noise.flac", "noise.ogg", "noise.aiff"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 '" + folder / name + "' synth 60 whitenoise gain -6").c_str()), 0);
    FailingFiles files(3 << 20);
    try {
      SoundFile sound = OpenSound(files, folder / name);
      std::vector<std::byte> block(1 << 20);
      for (sound.stream->Seek(0); sound.stream->Read(block) == block.size();) {
      }
      ADD_FAILURE() << "read to its end";
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), "Input/output error");
      EXPECT_EQ(error.path(), folder / name);
    }
  }
}

}  // namespace
}  // namespace beatloom
