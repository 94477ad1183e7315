/*
 * Overwrites the size and layout fields of a WAV header already copied to the file.
 */
#include "rhythm/rhythm_header.h"

#include "audio/wav_header.h"

namespace beatloom {

// The 4-byte size field adds 4 and the uncounted first 8 bytes take off 8: header 40 and data 1000
// give 1036.
std::uint64_t RiffSizeFor(std::size_t headerLength, std::uint64_t dataSize) {
  return dataSize + headerLength - 4;
}

void PatchSizes(SharedState& shared, Stream& file, std::size_t headerLength, std::uint64_t dataSize) {
  CheckRiffSize(file.Name(), RiffSizeFor(headerLength, dataSize));
  WriteSize32(shared, file, headerLength, dataSize);
  WriteSize32(shared, file, WavHeader::kRiffSize, RiffSizeFor(headerLength, dataSize));
}

void PatchStereoLayout(SharedState& shared, Stream& file, std::int32_t sampleRate) {
  WriteLowByte(file, WavHeader::kChannels, 2);
  WriteSize32(shared, file, WavHeader::kByteRate, std::uint64_t(sampleRate) * 4);
  WriteLowByte(file, WavHeader::kBlockAlign, 4);
}

// The channel count is left alone, so the header must already say one.
void PatchMonoLayout(SharedState& shared, Stream& file, std::int32_t sampleRate) {
  WriteSize32(shared, file, WavHeader::kByteRate, std::uint64_t(sampleRate) * 2);
  WriteLowByte(file, WavHeader::kBlockAlign, 2);
}

}  // namespace beatloom
