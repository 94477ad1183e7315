#include "io/read_ahead_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "io/file_system.h"

namespace beatloom {
namespace {

// Reads of a few bytes, of more than a block, and seeks back into what was read, in turns: each
// gives the file's own bytes from where it stands, and the end of the file ends a read.
TEST(ReadAheadStream, EveryReadGivesTheFileBytesWhateverItsSize) {
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::byte> bytes(3 * kBlock + 12345);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 7 + i / 251);
  MemoryFileSystem files;
  files.Put("in.raw", bytes);
  ReadAheadStream stream(files.OpenRead("in.raw"));
  struct Step {
    std::uint64_t at;
    std::size_t size;
  };
  const Step steps[] = {{0, 10},         {10, kBlock + 3},  {kBlock + 13, 5},     {7, 2 * kBlock},
                        {2 * kBlock, 1}, {5, kBlock - 5},   {kBlock, kBlock},     {2 * kBlock + 1, 4 * kBlock},
                        {100, 3},        {bytes.size(), 9}, {bytes.size() - 2, kBlock}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.size << " bytes from " << step.at);
    stream.Seek(step.at);
    std::vector<std::byte> into(step.size);
    const std::size_t got = stream.Read(into);
    const std::size_t left = bytes.size() - static_cast<std::size_t>(step.at);
    ASSERT_EQ(got, std::min(step.size, left));
    EXPECT_TRUE(std::equal(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(got),
                           bytes.begin() + static_cast<std::ptrdiff_t>(step.at)));
    EXPECT_EQ(stream.Tell(), step.at + got);
  }
}

}  // namespace
}  // namespace beatloom
