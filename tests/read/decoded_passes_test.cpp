// A decoded file read in any order gives the bytes of one reading from the start: the reader
// opens the decoder again to go back and decodes to go forward, for encodings that cannot seek
// to the very sample (GSM 6.10 over several blocks, FLAC with a tag after it, MP3, Ogg, two Ogg
// streams joined), and what it keeps of its blocks in memory gives the same bytes within its
// budget and beyond; a file opened to be played seeks instead.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#endif

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "read/decoded_stream.h"
#include "io/file_system.h"
#include "read/sound_reader.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/temporary_folder_setting.h"
#endif

namespace beatloom {
namespace {

using test::TempFolder;

std::vector<std::byte> ReadAt(Stream& stream, std::uint64_t at, std::size_t count) {
  std::vector<std::byte> bytes(count);
  stream.Seek(at);
  bytes.resize(stream.ReadFull(bytes));
  return bytes;
}

// Parts of a few thousand bytes at random places, back and forth, and the start again.
void ExpectPartsOf(Stream& stream, const std::vector<std::byte>& whole) {
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint64_t> place(0, whole.size() - 1);
  for (int i = 0; i < 40; ++i) {
    const std::uint64_t at = i % 10 == 0 ? 0 : place(random);
    const auto part = ReadAt(stream, at, 5000);
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(5000, whole.size() - at));
    ASSERT_EQ(part.size(), count) << at;
    ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(at))) << at;
  }
}

TEST(DecodedPasses, EveryPartReadInAnyOrderIsWhatOneReadingFromTheStartGives) {
  TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 8000 -c 1 -e gsm-full-rate gsm.wav synth 10 sine 440 &&"
      " sox -n -r 22050 -c 2 -b 16 tagged.flac synth 3 sine 440 && printf 'TAG%0125d' 0 >> tagged.flac &&"
      " sox -n -r 22050 -c 1 tone.ogg synth 3 sine 440 &&"
      " sox -n -r 22050 -c 1 other.ogg synth 2 sine 660 && cat tone.ogg other.ogg > chained.ogg",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem files;
  for (const char* name : {"gsm.wav", "tagged.flac", "tone.ogg", "chained.ogg"}) {
    SCOPED_TRACE(name);
    auto stream = OpenSound(files, folder / name).stream;
    const std::uint64_t size = stream->Size();
    const std::vector<std::byte> whole = ReadAt(*stream, 0, static_cast<std::size_t>(size) + 1);
    ASSERT_EQ(whole.size(), size);
    ASSERT_GT(size, 44u + 2 * 32768);  // more than one block of the decoder

    ExpectPartsOf(*stream, whole);
  }
}

// Files of several blocks, counted first or not, kept whole, in part (the rest in the decoded
// copy, or decoded again where the encoding seeks or the file was opened only to be counted) or
// not at all, opened to be read never, once or twice: every reading gives the bytes of the
// decoder's own.
TEST(DecodedPasses, KeptBlocksGiveWhatTheDecoderGivesWithinTheirBudgetAndBeyond) {
  TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 8000 -c 1 -e gsm-full-rate gsm.wav synth 10 sine 440 &&"
      " sox -n -r 22050 -c 2 -b 16 tagged.flac synth 3 sine 440 && printf 'TAG%0125d' 0 >> tagged.flac &&"
      " sox -n -r 22050 -c 1 tone.ogg synth 5 sine 440 &&"
      " sox -n -r 22050 -c 1 other.ogg synth 2 sine 660 && cat tone.ogg other.ogg > chained.ogg &&"
      " sox -n -r 22050 -c 2 -b 24 tone24.wav synth 5 sine 440 sine 661 &&"
      " sox -n -r 22050 -c 1 -b 8 -e unsigned tone8.wav synth 5 sine 440",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem files;
  // Two mono blocks or one stereo block, fewer than every file holds.
  constexpr std::uint64_t kSomeBlocks = 150000;
  for (const char* name : {"gsm.wav", "tagged.flac", "tone.ogg", "chained.ogg", "tone24.wav", "tone8.wav"}) {
    DecodedStream plain(files.OpenRead(folder / name), Decoding::EveryPassAlike, Readings::Once, 0);
    const std::vector<std::byte> whole = ReadAt(plain, 0, static_cast<std::size_t>(plain.Size()));
    ASSERT_GT(whole.size(), 44 + kSomeBlocks) << name;
    for (const std::uint64_t budget : {std::uint64_t{0}, kSomeBlocks, DecodedBlocks::kBudgetBytes}) {
      for (const Readings readings : {Readings::None, Readings::Once, Readings::Twice}) {
        SCOPED_TRACE(std::string(name) + ", " + std::to_string(budget) + " bytes kept, read " +
                     std::to_string(static_cast<int>(readings)) + " times");
        DecodedStream stream(files.OpenRead(folder / name), Decoding::EveryPassAlike, readings, budget);
        for (int reading = 0; reading < 2; ++reading) ASSERT_EQ(ReadAt(stream, 0, whole.size() + 1), whole);
        ExpectPartsOf(stream, whole);
      }
    }
  }
}

// Opened to be played, a FLAC starts at once at any frame with the values that a reading from
// the start gives, and one cut short ends where its frames do, short of the length it told.
TEST(DecodedPasses, AFileOpenedToPlayGivesTheSameValuesFromAnyFrame_AndEndsWhereItsFramesDo) {
  TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 22050 -c 2 -b 16 tone.flac synth 20 sine 440 sine 661 &&"
      " sox -n -r 22050 -c 2 -b 24 tone24.flac synth 5 sine 440 sine 661 &&"
      " head -c $(( $(stat -c %s tone.flac) / 2 )) tone.flac > cut.flac",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem files;
  // 24-bit samples are decoded, never taken as the stored bytes of a plain file.
  for (const char* name : {"tone24.flac", "tone.flac"}) {
    SCOPED_TRACE(name);
    auto counted = OpenSound(files, folder / name).stream;
    auto played = OpenSoundToPlay(files, folder / name).stream;
    ASSERT_EQ(played->Size(), counted->Size());
    const std::uint64_t size = played->Size();
    for (const std::uint64_t at : {std::uint64_t{0}, size / 2 + 4 * 1001, size - 4 * 3000, std::uint64_t{44}}) {
      SCOPED_TRACE(at);
      EXPECT_EQ(ReadAt(*played, at, 20000), ReadAt(*counted, at, 20000));
    }
  }
  auto counted = OpenSound(files, folder / "tone.flac").stream;

  auto cut = OpenSoundToPlay(files, folder / "cut.flac").stream;
  const std::vector<std::byte> whole = ReadAt(*cut, 0, static_cast<std::size_t>(cut->Size()));
  EXPECT_GT(whole.size(), counted->Size() / 4);
  EXPECT_LT(whole.size(), counted->Size() * 3 / 4);
  EXPECT_EQ(ReadAt(*counted, 0, whole.size()), whole);
}

#ifndef _WIN32
using test::TemporaryFolderSetting;

// The process's files may grow to `bytes` for as long as it lives; a write past that fails with
// EFBIG, as one to a full disk fails with ENOSPC.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
  }
  rlimit before{};
  void (*signalBefore)(int) = nullptr;
};

// The open descriptors whose file is in `folder` (an unnamed one included).
int FilesOpenIn(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.starts_with(folder.string() + "/")) ++count;
  }
  return count;
}

// What decodes past the kept blocks goes to an unnamed file where TMPDIR says, gone with the
// stream; a failure to make or write it names the input, the folder and the reason.
TEST(DecodedCopy, GoesWhereTmpdirSays_AndItsFailuresNameTheInputAndTheFolder) {
  TempFolder folder;
  const auto made = test::RunShell("sox -n -r 22050 -c 2 -b 16 tone.flac synth 5 sine 440 sine 661 && mkdir copies",
                                   folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem files;
  const std::string name = folder / "tone.flac";
  const std::string copies = folder / "copies";
  const auto open = [&] { return DecodedStream(files.OpenRead(name), Decoding::EveryPassAlike, Readings::Once, 0); };
  {
    TemporaryFolderSetting tmpdir(copies);
    {
      DecodedStream stream = open();
      EXPECT_EQ(FilesOpenIn(copies), 1);
      EXPECT_GT(stream.Size(), 44u + 400000);
    }
    EXPECT_EQ(FilesOpenIn(copies), 0);
    EXPECT_TRUE(std::filesystem::is_empty(copies));
  }
  struct Case {
    std::string tmpdir;
    rlim_t fileSizeLimit;
    std::string message;
  };
  for (const Case& c : {Case{folder / "missing", RLIM_INFINITY,
                             "Cannot read '" + name + "': no temporary file can be made in " + folder / "missing" +
                                 ": No such file or directory"},
                        Case{copies, 100000,
                             "no space for the decoded copy of '" + name + "' in " + copies + ": File too large"}}) {
    SCOPED_TRACE(c.message);
    TemporaryFolderSetting tmpdir(c.tmpdir);
    std::optional<FileSizeLimit> limit;
    if (c.fileSizeLimit != RLIM_INFINITY) limit.emplace(c.fileSizeLimit);
    try {
      open();
      ADD_FAILURE() << "the stream opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}
#endif

}  // namespace
}  // namespace beatloom
