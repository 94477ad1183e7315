/*
 * Writes four bytes beyond 4 GiB and reads them back through a second handle, checking position
 * and size on the way.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "io/file_system.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

// A sparse file: offsets beyond 4 GiB cost no disk space.
TEST(DiskFileSystem, OffsetsBeyondFourGibibytesAreKeptWhole) {
  test::TempFolder folder;
  const std::string name = folder / "big.raw";
  // Cut to 32 bits this would be 0x1234, which the Tell and Size checks would show.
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
  EXPECT_EQ(in->ReadFull(got), 4u);
  EXPECT_EQ(std::memcmp(got.data(), "tail", 4), 0);
}

}  // namespace
}  // namespace beatloom
