#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "io/file_system.h"
#include "read/sound_reader.h"

namespace beatloom {

// What a file is, and what the commands read of it.
struct SoundInfo {
  std::string format;  // container and encoding
  SoundReading reading = SoundReading::Exact;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint64_t frames = 0;  // those that decode
  std::optional<std::uint64_t> announcedFrames;  // where the header announced more
  std::optional<double> durationSeconds;  // none for a rate of 0
  int peak = 0;                           // of the 16-bit values the commands read
  // For a RIFF WAVE file, its data chunk as its own header states it and as the file holds it.
  std::optional<std::uint64_t> statedDataSize;
  std::optional<std::uint64_t> heldDataSize;

  bool DataSizesDisagree() const { return statedDataSize && heldDataSize && *statedDataSize != *heldDataSize; }
};

// Reads the file through the commands' own reader; throws FileError as they would, but takes a
// file of any channel count.
SoundInfo DescribeSound(FileSystem& files, const std::string& name);
// For a WAV file, its data chunk's size as its header states it and as the file holds it, from
// our own walk of its chunks; both left out where the walk does not follow them.
void AddDataSizes(FileSystem& files, const std::string& name, SoundInfo& info);
// What an opened sound is from its header alone, leaving out the peak and the data sizes; the
// stream stands after the header.
SoundInfo DescribeLayout(SoundFile& sound);
// The layout of a file (channels, rate, format) without decoding it to count its frames, for a
// look before a run that reads it; refused as the run would refuse it. Its frames are those the
// header tells, where it tells them.
SoundInfo LayoutOf(FileSystem& files, const std::string& name);

}  // namespace beatloom
