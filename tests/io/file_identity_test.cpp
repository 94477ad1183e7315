/*
 * Checks when two names count as one file, on disk and in memory. The disk test makes a temporary
 * folder the current one, reaches one file through plain names, symbolic links and a hard link,
 * and also compares names that do not exist yet. The memory test compares spellings, then stores
 * and replaces a file under different ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "io/file_system.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh folder that is the current one, so that relative names can be compared.
struct InFreshFolder : ::testing::Test {
  InFreshFolder() : previous(fs::current_path()) {
    fs::create_directories(folder.path / "sub");
    fs::current_path(folder.path);
  }
  // This body runs before the members are destroyed, so the process has already left the temporary
  // folder when its TempFolder goes away.
  ~InFreshFolder() override { fs::current_path(previous); }
  static void Spit(const std::string& name) { std::ofstream(name, std::ios::binary) << "RIFF"; }
  test::TempFolder folder;
  fs::path previous;
};

TEST_F(InFreshFolder, OneFileReachedBySeveralNamesIsTheSameFile) {
  Spit("a.wav");
  Spit("b.wav");
  fs::create_symlink("a.wav", "link.wav");
  // A link's target is read from the folder that holds the link, so this one needs ../ to reach
  // link.wav and, through it, a.wav.
  fs::create_symlink("../link.wav", "sub/chain.wav");
  fs::create_hard_link("a.wav", "hard.wav");
  DiskFileSystem files;
  const std::pair<const char*, bool> names[] = {
      {"a.wav", true},       {"./a.wav", true},       {"sub/../a.wav", true}, {"link.wav", true},
      {"sub/chain.wav", true}, {"hard.wav", true},     {"b.wav", false},       {"missing.wav", false},
  };
  for (auto [name, same] : names) EXPECT_EQ(files.SameFile("a.wav", name), same) << name;
  EXPECT_TRUE(files.SameFile(folder / "a.wav", "./link.wav"));
  // Files yet to be made, such as two outputs of one run.
  EXPECT_TRUE(files.SameFile("new.wav", "sub/../new.wav"));
  EXPECT_TRUE(files.SameFile("sub/new.wav", folder / "sub/./new.wav"));
  EXPECT_FALSE(files.SameFile("new.wav", "sub/new.wav"));
  EXPECT_FALSE(files.SameFile("new.wav", "a.wav"));
}

TEST(MemoryFileSystem, NamesDifferingOnlyInSpellingReachOneFile) {
  // A ".." cancels the name before it, stays when a relative name has nothing left to cancel, and
  // is dropped at the root: "/x/../../a.wav" gives "/a.wav".
  const std::pair<const char*, const char*> cases[] = {
      {"a.wav", "a.wav"},       {"./a.wav", "a.wav"},        {"d//./a.wav", "d/a.wav"},
      {"d/../a.wav", "a.wav"},  {"../a.wav", "../a.wav"},    {"/x/../../a.wav", "/a.wav"},
      {"d/", "d"},              {"", ""},
  };
  for (auto [name, plain] : cases) EXPECT_EQ(MemoryFileSystem::Plain(name), plain) << name;

  MemoryFileSystem files;
  files.Put("./in.wav", std::vector<std::uint8_t>{7});
  EXPECT_TRUE(files.SameFile("in.wav", "./in.wav"));
  EXPECT_FALSE(files.SameFile("in.wav", "in2.wav"));
  EXPECT_EQ(files.Get("in.wav"), (std::vector<std::uint8_t>{7}));
  auto out = files.CreateOutput("./d/../in.wav");
  out->Write(std::as_bytes(std::span("x", 1)));
  out->Commit();
  EXPECT_EQ(files.Get("in.wav"), (std::vector<std::uint8_t>{'x'}));
  // The commit under another spelling replaced the entry instead of adding a second one.
  EXPECT_EQ(files.Files().size(), 1u);
}

}  // namespace
}  // namespace beatloom
