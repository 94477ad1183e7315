// The header walk of `info`: whatever the bytes, a WavInfo that the file bears out, or a
// refusal naming the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/wav_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  std::vector<std::byte> bytes(size);
  if (size) std::memcpy(bytes.data(), data, size);
  MemoryStream file("fuzz.wav", std::move(bytes));
  try {
    WavInfo info = ReadWavInfo(file);
    bool borneOut = info.dataSize + 44 <= size && info.peak >= 0 && info.peak <= 32768 &&
                    info.frames * info.channels <= info.dataSize && info.durationSeconds >= 0;
    if (!borneOut) {
      std::fprintf(stderr, "info claims more than the file holds\n");
      std::abort();
    }
  } catch (const FileError& error) {
    if (error.path() != "fuzz.wav") std::abort();
  }
  return 0;
}
