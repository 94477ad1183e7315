#include "io/background_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "io/file_system.h"

namespace beatloom {
namespace {

std::vector<std::uint8_t> LittleEndian(const std::vector<std::int16_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (const std::int16_t v : values)
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF)), bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  return bytes;
}

// Blocks reach the stream whole and in the order handed over, each while the caller goes on.
TEST(BackgroundWrite, WritesEachBlockInTurn) {
  MemoryFileSystem files;
  auto out = files.CreateOutput("out.raw");
  std::vector<std::vector<std::int16_t>> blocks;
  std::vector<std::int16_t> all;
  for (int b = 0; b < 20; ++b) {
    blocks.emplace_back(static_cast<std::size_t>(1000 + 37 * b));
    for (std::size_t i = 0; i < blocks.back().size(); ++i)
      all.push_back(blocks.back()[i] = static_cast<std::int16_t>(b * 3001 - static_cast<int>(i) * 17));
  }
  {
    BackgroundWrite writer(*out);
    for (const auto& block : blocks) writer.Start(block);
    writer.Wait();
  }
  out->Commit();
  EXPECT_EQ(files.Get("out.raw"), LittleEndian(all));
}

// A write that fails is told by the call after it, with the error the write met; none of the
// blocks after it is written.
TEST(BackgroundWrite, AFailedWriteIsThrownByTheNextCall) {
  for (const bool byWait : {false, true}) {
    SCOPED_TRACE(byWait ? "Wait" : "Start");
    MemoryFileSystem files;
    files.FailWritesAfter(3000);
    auto out = files.CreateOutput("out.raw");
    const std::vector<std::int16_t> block(1000, 7);
    BackgroundWrite writer(*out);
    writer.Start(block);
    writer.Start(block);  // the first is written
    if (byWait) {
      EXPECT_THROW(writer.Wait(), FileError);
    } else {
      EXPECT_THROW(writer.Start(block), FileError);
    }
    EXPECT_NO_THROW(writer.Wait());  // told once
    EXPECT_EQ(out->Size(), 2000u);
  }
}

}  // namespace
}  // namespace beatloom
