// The floors bench/floor/run compares with: plain programs that move the bytes a job must move
// and do nothing else.
//   bench_floor gate IND DEP OUT mono|stereo   reads both 16-bit inputs to the end, then reads
//       them again and writes the dependent samples (mono) or both inputs' samples paired
//       (stereo) to OUT: the two passes of the gate.
//   bench_floor convert IN OUT                 reads 24-bit stereo PCM once and writes its left
//       channel as 16-bit mono, rounded half away from zero: a one-pass read and convert.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

int Open(const char* name, int flags) {
  const int fd = open(name, flags, 0644);
  if (fd < 0) Fail(name);
  return fd;
}

// Up to `size` bytes; fewer only at the end of the file.
std::size_t ReadFully(int fd, char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, into + done, size - done);
    if (got < 0) Fail("read");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void WriteFully(int fd, const char* from, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, from, size);
    if (put < 0) Fail("write");
    from += put;
    size -= static_cast<std::size_t>(put);
  }
}

std::uint32_t Le32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// Positions `fd` at the first byte of the data chunk and gives its size.
std::uint32_t SeekData(int fd) {
  if (lseek(fd, 0, SEEK_SET) < 0) Fail("seek");
  char head[12];
  if (ReadFully(fd, head, 12) < 12) Fail("not a RIFF file");
  for (;;) {
    char chunk[8];
    if (ReadFully(fd, chunk, 8) < 8) Fail("no data chunk");
    const std::uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) return size;
    if (lseek(fd, size + (size & 1), SEEK_CUR) < 0) Fail("seek");
  }
}

void WriteHeader(int fd, std::uint16_t channels, std::uint32_t dataSize) {
  const std::uint32_t rate = 44100, byteRate = rate * 2 * channels;
  const std::uint16_t pcm = 1, align = static_cast<std::uint16_t>(2 * channels), bits = 16;
  const std::uint32_t riff = 36 + dataSize, fmt = 16;
  char header[44];
  std::memcpy(header, "RIFF", 4), std::memcpy(header + 4, &riff, 4), std::memcpy(header + 8, "WAVEfmt ", 8);
  std::memcpy(header + 16, &fmt, 4), std::memcpy(header + 20, &pcm, 2), std::memcpy(header + 22, &channels, 2);
  std::memcpy(header + 24, &rate, 4), std::memcpy(header + 28, &byteRate, 4), std::memcpy(header + 32, &align, 2);
  std::memcpy(header + 34, &bits, 2), std::memcpy(header + 36, "data", 4), std::memcpy(header + 40, &dataSize, 4);
  WriteFully(fd, header, 44);
}

int Gate(const char* independent, const char* dependent, const char* output, bool stereo) {
  const int ind = Open(independent, O_RDONLY), dep = Open(dependent, O_RDONLY);
  std::vector<char> a(kBlock), b(kBlock), out(2 * kBlock);
  std::uint32_t size = std::min(SeekData(ind), SeekData(dep));
  // The first pass: everything read, nothing kept.
  for (std::uint32_t left = size; left > 0;) {
    const std::size_t step = std::min<std::size_t>(kBlock, left);
    if (ReadFully(ind, a.data(), step) < step || ReadFully(dep, b.data(), step) < step) Fail("short read");
    left -= static_cast<std::uint32_t>(step);
  }
  size = std::min(SeekData(ind), SeekData(dep));
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, stereo ? 2 : 1, stereo ? 2 * size : size);
  for (std::uint32_t left = size; left > 0;) {
    const std::size_t step = std::min<std::size_t>(kBlock, left);
    if (ReadFully(ind, a.data(), step) < step || ReadFully(dep, b.data(), step) < step) Fail("short read");
    if (stereo) {
      for (std::size_t i = 0; i < step; i += 2) {
        std::memcpy(out.data() + 2 * i, a.data() + i, 2);
        std::memcpy(out.data() + 2 * i + 2, b.data() + i, 2);
      }
      WriteFully(to, out.data(), 2 * step);
    } else {
      WriteFully(to, b.data(), step);
    }
    left -= static_cast<std::uint32_t>(step);
  }
  return close(to) == 0 ? 0 : 1;
}

int Convert(const char* input, const char* output) {
  const int in = Open(input, O_RDONLY);
  const std::uint32_t size = SeekData(in);
  constexpr std::size_t kFrame = 6, kFrames = kBlock / kFrame;
  std::vector<char> block(kFrames * kFrame);
  std::vector<std::int16_t> out(kFrames);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, 1, size / kFrame * 2);
  for (std::uint32_t left = size / kFrame * kFrame; left > 0;) {
    const std::size_t frames = std::min<std::size_t>(kFrames, left / kFrame);
    if (ReadFully(in, block.data(), frames * kFrame) < frames * kFrame) Fail("short read");
    for (std::size_t f = 0; f < frames; ++f) {
      // The left sample and the right one's first byte, which the shift drops.
      const auto x = static_cast<std::int32_t>(Le32(block.data() + f * kFrame) << 8);
      const std::int32_t floor = x >> 16, up = (x & 0xFFFF) + (x >= 0) > 0x8000;
      out[f] = static_cast<std::int16_t>(std::min(floor + up, 32767));
    }
    WriteFully(to, reinterpret_cast<const char*>(out.data()), frames * 2);
    left -= static_cast<std::uint32_t>(frames * kFrame);
  }
  return close(to) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc > 1 ? argv[1] : "";
  if (job == "gate" && argc == 6) return Gate(argv[2], argv[3], argv[4], std::string(argv[5]) == "stereo");
  if (job == "convert" && argc == 4) return Convert(argv[2], argv[3]);
  std::fprintf(stderr, "usage: bench_floor gate IND DEP OUT mono|stereo | bench_floor convert IN OUT\n");
  return 2;
}
