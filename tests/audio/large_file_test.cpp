/*
 * These tests check that sizes and offsets near and beyond 32 bits are neither cut short nor
 * wrapped. The size writer runs on a memory stream, so its exact bytes can be compared, both when
 * a size fits and when it is refused. The disk file system writes a few bytes past 4 GiB, commits
 * them, and reads them back through a new stream.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "audio/file_system.h"
#include "audio/wav_header.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

std::vector<int> Bytes(const MemoryStream& stream) {
  std::vector<int> out;
  for (auto b : stream.Bytes()) out.push_back(std::to_integer<int>(b));
  return out;
}

TEST(WriteSize32, EverySizeUpToTheRiffLimitIsWrittenAndTheNextRefusedBeforeWriting) {
  SharedState state;
  state.SetConstants();
  // Sizes are stored low byte first. kMaxDataSize ends in DB, and 36 more makes FF, the largest
  // value four bytes hold.
  const std::pair<std::uint64_t, std::vector<int>> fits[] = {
      {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0x80000000, {0x00, 0x00, 0x00, 0x80}},
      {kMaxDataSize, {0xDB, 0xFF, 0xFF, 0xFF}},
      {kMaxDataSize + 36, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& [size, bytes] : fits) {
    MemoryStream file("big.wav");
    WriteSize32(state, file, 0, size);
    EXPECT_EQ(Bytes(file), bytes) << size;
  }
  // Cut to 32 bits, the second size would pass as a harmless 636.
  for (std::uint64_t size : {kMaxRiffSize + 1, std::uint64_t{0x100000000} + 636, ~std::uint64_t{0}}) {
    MemoryStream file("big.wav", std::vector<std::byte>(8, std::byte{0x55}));
    try {
      WriteSize32(state, file, 4, size);
      ADD_FAILURE() << size;
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), "Cannot write 'big.wav': the result would exceed the 4 GiB limit of a WAV file");
    }
    EXPECT_EQ(Bytes(file), std::vector<int>(8, 0x55)) << size;
  }
}

// A sparse file: offsets beyond 4 GiB cost no disk space.
TEST(DiskFileSystem, OffsetsBeyondFourGibibytesAreKeptWhole) {
  test::TempFolder folder;
  const std::string name = folder / "big.raw";
  const std::uint64_t far = 0x100000000ull + 0x1234;
  DiskFileSystem files;
  {
    auto out = files.CreateOutput(name);
    out->Seek(far);
    out->Write(std::as_bytes(std::span("tail", 4)));
    EXPECT_EQ(out->Tell(), far + 4);
    EXPECT_EQ(out->Size(), far + 4);
    out->Commit();
  }
  auto in = files.OpenRead(name);
  EXPECT_EQ(in->Size(), far + 4);
  in->Seek(far);
  std::array<std::byte, 8> got{};
  // Eight bytes are asked for and four are left, so the count shows that the file ends after
  // "tail".
  EXPECT_EQ(in->ReadFull(got), 4u);
  EXPECT_EQ(std::memcmp(got.data(), "tail", 4), 0);
}

}  // namespace
}  // namespace beatloom
