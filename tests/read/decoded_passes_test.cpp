// A decoded file read in any order gives the bytes of one reading from the start: the reader
// opens the decoder again to go back and decodes to go forward, for encodings that cannot seek
// to the very sample (GSM 6.10 over several blocks, FLAC with a tag after it, MP3, Ogg).
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "io/file_system.h"
#include "read/sound_reader.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::TempFolder;

std::vector<std::byte> ReadAt(Stream& stream, std::uint64_t at, std::size_t count) {
  std::vector<std::byte> bytes(count);
  stream.Seek(at);
  bytes.resize(stream.ReadFull(bytes));
  return bytes;
}

TEST(DecodedPasses, EveryPartReadInAnyOrderIsWhatOneReadingFromTheStartGives) {
  TempFolder folder;
  const auto made = test::RunShell(
      "sox -n -r 8000 -c 1 -e gsm-full-rate gsm.wav synth 10 sine 440 &&"
      " sox -n -r 22050 -c 2 -b 16 tagged.flac synth 3 sine 440 && printf 'TAG%0125d' 0 >> tagged.flac &&"
      " sox -n -r 22050 -c 1 tone.ogg synth 3 sine 440",
      folder.path.string());
  if (made.status != 0) GTEST_SKIP() << "sox could not write the files: " << made.err;
  DiskFileSystem files;
  for (const char* name : {"gsm.wav", "tagged.flac", "tone.ogg"}) {
    SCOPED_TRACE(name);
    auto stream = OpenSound(files, folder / name).stream;
    const std::uint64_t size = stream->Size();
    const std::vector<std::byte> whole = ReadAt(*stream, 0, static_cast<std::size_t>(size) + 1);
    ASSERT_EQ(whole.size(), size);
    ASSERT_GT(size, 44u + 2 * 32768);  // more than one block of the decoder

    // Parts of a few thousand bytes at random places, back and forth, and the start again.
    std::mt19937 random(5);
    std::uniform_int_distribution<std::uint64_t> place(0, size - 1);
    for (int i = 0; i < 40; ++i) {
      const std::uint64_t at = i % 10 == 0 ? 0 : place(random);
      const auto part = ReadAt(*stream, at, 5000);
      const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(5000, size - at));
      ASSERT_EQ(part.size(), count) << at;
      ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(at))) << at;
    }
  }
}

}  // namespace
}  // namespace beatloom
