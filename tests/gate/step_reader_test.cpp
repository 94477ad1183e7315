#include "gate/step_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "wav/wav_header.h"

namespace beatloom {
namespace {

// A header's worth of bytes, then `count` samples that each tell where they stand.
std::unique_ptr<MemoryStream> Numbered(std::size_t count) {
  std::vector<std::byte> bytes(WavHeader::kSize + 2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto value = static_cast<std::int16_t>(i * 7919);
    std::memcpy(bytes.data() + WavHeader::kSize + 2 * i, &value, 2);
  }
  return std::make_unique<MemoryStream>("in.wav", std::move(bytes));
}

std::int16_t At(std::size_t i) { return static_cast<std::int16_t>(i * 7919); }

// Steps of every size a pass asks for, across the ends of the blocks read from the file.
TEST(StepReader, HandsOutEverySampleInOrderWhateverTheSteps) {
  constexpr std::size_t kCount = 1'500'000;
  const std::vector<std::vector<std::size_t>> patterns = {{20000}, {1, 19999}, {32768}, {7, 20000, 3, 12345}};
  for (const auto& pattern : patterns) {
    StepReader reader(Numbered(kCount));
    for (std::uint64_t start : {std::uint64_t{0}, std::uint64_t{524287}, std::uint64_t{1'000'001}}) {
      reader.Restart(start);
      std::size_t at = start;
      for (std::size_t k = 0; at < kCount; ++k) {
        const std::size_t count = std::min(pattern[k % pattern.size()], kCount - at);
        const auto step = reader.Next(count);
        ASSERT_EQ(step.size(), count);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(step[i], At(at + i)) << "sample " << at + i;
        at += count;
      }
    }
  }
}

TEST(StepReader, RefusesToMakeUpSamplesAFileNoLongerHolds) {
  StepReader reader(Numbered(30000));
  reader.Next(20000);
  try {
    reader.Next(20000);
    FAIL() << "a step past the end was handed out";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "Cannot read 'in.wav': the file changed while it was read");
  }
}

}  // namespace
}  // namespace beatloom
