// An output that is one of the inputs, however its name is spelled, is refused before anything
// is written; only "Create File" may replace one of its inputs, having read them all.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/file_system.h"
#include "support/command_session.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

namespace fs = std::filesystem;
using test::CommandSession;
using test::TempFolder;

// Runs in the test folder, so that relative names are spelled as a user types them.
struct InFolder {
  InFolder() : previous(fs::current_path()) {
    folder.Put("a.wav", test::Wav(1, 8000, {1, 2, 3}));
    folder.Put("b.wav", test::Wav(1, 8000, {4, 5}));
    fs::create_directories(folder.path / "sub");
    fs::create_symlink("a.wav", folder.path / "link.wav");
    fs::create_symlink("../link.wav", folder.path / "sub/chain.wav");
    fs::create_hard_link(folder.path / "a.wav", folder.path / "hard.wav");
    fs::current_path(folder.path);
  }
  ~InFolder() { fs::current_path(previous); }
  TempFolder folder;
  fs::path previous;
};

TEST(OutputNames, ConversionRefusesItsInputUnderEveryName) {
  InFolder here;
  // The very same spelling is already refused by the file-name form, which stays open.
  const std::string names[] = {"./a.wav", "sub/../a.wav", ".//a.wav", "link.wav", "sub/chain.wav",
                               "hard.wav", here.folder / "a.wav"};
  for (const auto& output : names) {
    SCOPED_TRACE(output);
    DiskFileSystem files;
    CommandSession session(files);
    EXPECT_EQ(session.Convert("a.wav", output), Outcome::NotWritten);
    EXPECT_EQ(session.AllNotices(),
              "Beatloom: Cannot write '" + output + "': it is the input file; choose another output name.\n");
    EXPECT_EQ(here.folder.Get("a.wav"), test::Wav(1, 8000, {1, 2, 3}));
  }

  DiskFileSystem files;
  CommandSession session(files);
  EXPECT_EQ(session.Convert("./a.wav", "c.wav"), Outcome::Written) << session.AllNotices();
}

TEST(OutputNames, CreateFileMayReplaceAnInputItHasRead) {
  InFolder here;
  DiskFileSystem files;
  CommandSession session(files);
  EXPECT_EQ(session.Join({"a.wav", "b.wav"}, "./a.wav"), Outcome::Written) << session.AllNotices();
  EXPECT_EQ(here.folder.Get("a.wav"), test::Wav(1, 8000, {1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace beatloom
