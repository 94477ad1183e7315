#include "read/sound_info.h"

#include <algorithm>
#include <vector>

#include "wav/header_block.h"
#include "io/samples.h"
#include "wav/wav_header.h"
#include "wav/wav_info.h"

namespace beatloom {

SoundInfo DescribeLayout(SoundFile& sound) {
  Stream& stream = *sound.stream;
  const HeaderBlock header = ReadHeaderBlock(stream);

  SoundInfo info;
  info.format = sound.format;
  info.reading = sound.reading;
  info.announcedFrames = sound.announcedFrames;
  info.channels = ChannelByte(header);
  info.sampleRate = SampleRateOf(header);
  // Values are counted across channels: 88200 of them in a stereo sound are 44100 frames, which at
  // 44100 Hz last 1 second.
  info.frames = ValuesAfterHeader(stream) / static_cast<std::uint64_t>(info.channels);
  if (info.sampleRate > 0) info.durationSeconds = static_cast<double>(info.frames) / info.sampleRate;
  return info;
}

SoundInfo LayoutOf(FileSystem& files, const std::string& name) {
  SoundFile sound = OpenSoundToPlay(files, name);
  return DescribeLayout(sound);
}

SoundInfo DescribeSound(FileSystem& files, const std::string& name) {
  SoundFile sound = OpenSoundToDescribe(files, name);
  Stream& stream = *sound.stream;
  SoundInfo info = DescribeLayout(sound);

  std::vector<std::int16_t> block(1 << 15);
  for (std::size_t got; (got = ReadSamples(stream, block)) > 0;)
    info.peak = std::max(info.peak, PeakMagnitude(std::span(block).first(got)));

  AddDataSizes(files, name, info);
  return info;
}

void AddDataSizes(FileSystem& files, const std::string& name, SoundInfo& info) {
  if (!info.format.starts_with("WAV")) return;
  // Our own walk of the chunks, beside what the reader made of them.
  try {
    auto file = files.OpenRead(name);
    const WavInfo wav = WalkWavChunks(*file);
    info.statedDataSize = wav.statedDataSize;
    info.heldDataSize = wav.dataSize;
  } catch (const FileError&) {
    // libsndfile reads layouts that the walk does not follow; the sizes are then left out.
  }
}

}  // namespace beatloom
