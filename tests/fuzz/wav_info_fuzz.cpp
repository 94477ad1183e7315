// What `info` reads, whatever the bytes: the chunk walk gives a WavInfo that the file bears out,
// and the commands' reader a stream of whole frames of one channel or more; or either refuses,
// naming the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "read/sound_info.h"
#include "wav/wav_info.h"

namespace {

void Broken(const char* rule) {
  std::fprintf(stderr, "%s\n", rule);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  std::vector<std::byte> bytes(size);
  if (size) std::memcpy(bytes.data(), data, size);
  MemoryStream file("fuzz.wav", bytes);
  try {
    WavInfo info = ReadWavInfo(file);
    bool borneOut = info.dataSize + 44 <= size && info.peak >= 0 && info.peak <= 32768 &&
                    info.frames * info.channels <= info.dataSize && info.durationSeconds >= 0;
    if (!borneOut) Broken("info claims more than the file holds");
  } catch (const FileError& error) {
    if (error.path() != "fuzz.wav") std::abort();
  }

  MemoryFileSystem files;
  files.Put("fuzz.wav", std::move(bytes));
  try {
    const SoundInfo sound = DescribeSound(files, "fuzz.wav");
    if (sound.channels < 1) Broken("the reader let through a file of no channel");
    if (sound.peak < 0 || sound.peak > 32768) Broken("a peak beyond 16 bits");
  } catch (const FileError& error) {
    if (error.path() != "fuzz.wav") std::abort();
  }
  return 0;
}
