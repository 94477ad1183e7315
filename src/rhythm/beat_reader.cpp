/*
 * Reads a beat file in steps: ReadBeatHeader checks a fixed block, AnnouncedValues turns the
 * file's length into a number of values, and ReadBeat reads that many. Reading the block leaves
 * the input behind it, so the input must be moved to DataStart before ReadBeat is called.
 */
#include "rhythm/beat_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "io/samples.h"
#include "wav/wav_header.h"

namespace beatloom {
namespace {

constexpr std::int64_t kMostMissing = 1000;

FileError Refusal(const Stream& input, const std::string& reason) {
  return FileError("Cannot read", input.Name(), reason);
}

}  // namespace

std::optional<std::size_t> DataTagEnd(std::span<const std::byte> block) {
  // The bound keeps all four compared bytes inside the block; with 244 bytes the last start tried
  // is 240.
  for (std::size_t t = WavHeader::kDataTag; t + 4 <= block.size(); ++t)
    if (std::memcmp(block.data() + t, "data", 4) == 0) return t + 4;
  return std::nullopt;
}

BeatHeader ReadBeatHeader(Stream& input) {
  BeatHeader header;
  if (input.ReadFull(header.block) < kHeaderBlock)
    throw Refusal(input, "a beat file needs at least " + std::to_string(kHeaderBlock) + " bytes");

  const std::uint32_t rate = SampleRateOf(header.block);
  // The upper limit is the largest value the signed 32-bit sampleRate can hold.
  if (rate == 0 || rate > 2147483647u)
    throw Refusal(input, "the sample rate " + std::to_string(rate) + " is not usable");
  header.sampleRate = static_cast<std::int32_t>(rate);

  header.channels = ChannelByte(header.block);
  if (header.channels != 1 && header.channels != 2)
    throw Refusal(input, "the channel count " + std::to_string(header.channels) + " is neither 1 nor 2");

  auto tagEnd = DataTagEnd(header.block);
  if (!tagEnd) throw Refusal(input, "no data tag within its first " + std::to_string(kHeaderBlock) + " bytes");
  header.headerLength = *tagEnd;
  return header;
}

std::int64_t AnnouncedValues(std::uint64_t fileLength, const BeatHeader& header) {
  // The size field's 4 bytes are counted too: a 1044-byte file with a headerLength of 40 announces
  // 502 values although 500 follow the field. ReadBeat trims such a small shortfall.
  auto values = static_cast<std::int64_t>((fileLength - header.headerLength) / 2);
  // 2LL makes the product 64-bit, as a high rate would overflow an int.
  const std::int64_t twoSeconds = 2LL * header.channels * header.sampleRate;
  return std::min(values, twoSeconds);
}

Beat ReadBeat(Stream& input, std::int64_t announced) {
  Beat beat;
  beat.values.assign(static_cast<std::size_t>(announced), 0);
  auto read = static_cast<std::int64_t>(ReadSamples(input, beat.values));
  // With 5000 announced, 4200 read leave a beat of 4200 values, but 3000 read leave 5000, the last
  // 2000 of them zeros.
  if (announced - read <= kMostMissing) beat.values.resize(static_cast<std::size_t>(read));
  beat.peak = PeakMagnitude(beat.values);
  return beat;
}

std::int64_t LeastBeatValues(std::int64_t announced) { return std::max<std::int64_t>(0, announced - kMostMissing); }

}  // namespace beatloom
