/*
 * Pins down, byte by byte, how header numbers and samples are stored and read back, with in-memory
 * streams in place of disk files. WriteLe32 takes signed values and divides them, while
 * WriteSize32 covers the whole unsigned 32-bit range and throws beyond it. Each test builds its
 * own stream or header, so their order does not matter.
 */
#include "wav/wav_header.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace beatloom {
namespace {

// Converts to int because gtest prints ints readably when a comparison fails.
std::vector<int> Bytes(const MemoryStream& stream) {
  std::vector<int> out;
  for (auto b : stream.Bytes()) out.push_back(std::to_integer<int>(b));
  return out;
}

// Division rounds toward zero, unlike a shift: -1 / 256 is 0, so -1 is stored as FF 00 00 00 and
// not as four FF bytes.
TEST(WriteLe32, WritesTheLowBytesOfTruncatedQuotients) {
  struct Case {
    std::int32_t value;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {0, {0, 0, 0, 0}},
      {636, {0x7C, 0x02, 0x00, 0x00}},
      {-1, {0xFF, 0x00, 0x00, 0x00}},
      {44100, {0x44, 0xAC, 0x00, 0x00}},
      {2147483647, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    MemoryStream file("out.wav");
    WriteLe32(file, 0, c.value);
    EXPECT_EQ(Bytes(file), c.bytes) << c.value;
    EXPECT_EQ(file.Tell(), 4u);
  }
}

TEST(WriteLe32, WritesAtTheOffset) {
  MemoryStream file("a.wav", std::vector<std::byte>(8));
  WriteLe32(file, 4, 636);
  EXPECT_EQ(Bytes(file), (std::vector<int>{0, 0, 0, 0, 0x7C, 2, 0, 0}));
}

// For 2147483647 the quotients are 2147483647, 8388607, 32767 and 127; the low sixteen bits of the
// first two are FFFF, which reads as -1.
TEST(SplitLe32, KeepsTheLowSixteenBitsOfEachTruncatedQuotient) {
  EXPECT_EQ(SplitLe32(636), (std::array<std::int32_t, 4>{636, 2, 0, 0}));
  EXPECT_EQ(SplitLe32(-1), (std::array<std::int32_t, 4>{-1, 0, 0, 0}));
  EXPECT_EQ(SplitLe32(2147483647), (std::array<std::int32_t, 4>{-1, -1, 32767, 127}));
}

TEST(WriteSize32, EverySizeUpToTheRiffLimitIsWrittenAndTheNextRefusedBeforeWriting) {
  const std::pair<std::uint64_t, std::vector<int>> fits[] = {
      {636, {0x7C, 0x02, 0x00, 0x00}},
      {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0x80000000, {0x00, 0x00, 0x00, 0x80}},
      {3000000000u, {0x00, 0x5E, 0xD0, 0xB2}},
      {kMaxRiffSize - 36, {0xDB, 0xFF, 0xFF, 0xFF}},
      {kMaxRiffSize, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& [size, bytes] : fits) {
    MemoryStream file("big.wav");
    WriteSize32(file, 0, size);
    EXPECT_EQ(Bytes(file), bytes) << size;
  }
  // Cut to 32 bits, 0x100000000 + 636 would pass for a plausible 636, so the check has to see the
  // full 64-bit size.
  for (std::uint64_t size : {kMaxRiffSize + 1, std::uint64_t{0x100000000} + 636, ~std::uint64_t{0}}) {
    MemoryStream file("big.wav", std::vector<std::byte>(8, std::byte{0x55}));
    try {
      WriteSize32(file, 4, size);
      ADD_FAILURE() << size;
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), "Cannot write 'big.wav': the result would exceed the 4 GiB limit of a WAV file");
    }
    // The 0x55 filling must survive, which shows the exception came before the first byte was
    // written.
    EXPECT_EQ(Bytes(file), std::vector<int>(8, 0x55)) << size;
  }
}

TEST(WriteLowByte, WritesOnlyTheLowByte) {
  MemoryStream file("out.wav", std::vector<std::byte>(4, std::byte{0x77}));
  WriteLowByte(file, 2, 0x0104);
  EXPECT_EQ(Bytes(file), (std::vector<int>{0x77, 0x77, 0x04, 0x77}));
}

// Clipping is judged after truncation: -32768.9 becomes -32768 and still fits. 65541.5 must
// saturate, where a bare narrowing to 16 bits would wrap to 5. NaN is stored as 0 yet counts as
// clipped.
TEST(ToSample16, TruncatesTowardZeroAndClips) {
  struct Case {
    double value;
    int stored;
    bool clips;
  };
  const Case cases[] = {
      {-1.9, -1, false},        {32767.9, 32767, false},     {32768.0, 32767, true},  {-32769.0, -32768, true},
      {0.99, 0, false},         {-32768.0, -32768, false},   {-32768.9, -32768, false}, {65536.0 + 5.5, 32767, true},
      {1e300, 32767, true},     {-1e300, -32768, true},      {std::nan(""), 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToSample16(c.value), c.stored) << c.value;
    EXPECT_EQ(Clips(c.value), c.clips) << c.value;
  }
}

TEST(HeaderFields, ReadTheChannelByteAloneAndTheRateAsUnsignedBytes) {
  std::vector<std::byte> header(44);
  header[22] = std::byte{1};
  // With this byte set, a 16-bit read of the channel field would give 257 instead of 1.
  header[23] = std::byte{1};
  EXPECT_EQ(ChannelByte(header), 1);
  const std::pair<std::vector<int>, std::uint32_t> rates[] = {
      {{0x44, 0xAC, 0x00, 0x00}, 44100u},
      {{0x80, 0xBB, 0x00, 0x00}, 128u + 187u * 256u},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u},
  };
  for (const auto& [bytes, rate] : rates) {
    for (int k = 0; k < 4; ++k) header[24 + k] = static_cast<std::byte>(bytes[k]);
    EXPECT_EQ(SampleRateOf(header), rate);
  }
}

}  // namespace
}  // namespace beatloom
