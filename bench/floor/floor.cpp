// The floors bench/floor/run compares with: plain programs that move the bytes a job must move
// and do nothing else, each loop one the compiler turns into vector instructions.
//   bench_floor gate IND DEP OUT mono|stereo   the gate's two-pass design on 16-bit inputs: the
//       first pass reads both inputs to the end, the second reads the dependent again (and the
//       independent, in stereo) and writes its samples (mono) or both inputs' paired (stereo).
//   bench_floor gate-once IND DEP OUT mono|stereo   the same in one pass, as Square runs: both
//       inputs read once, the output written as they are read.
//   bench_floor decode-gate IND DEP OUT mono|stereo   the same job on compressed inputs, each
//       decoded once: the dependent's samples, or both paired, written as they decode.
//   bench_floor convert IN OUT     24-bit stereo PCM read once, its left channel written as
//       16-bit mono rounded half away from zero.
//   bench_floor convert24 IN OUT   24-bit stereo PCM read once, its left channel written as it is.
//   bench_floor mix IN OUT         16-bit stereo PCM read once, the mean of each frame written as
//       16-bit mono, rounded half away from zero.
//   bench_floor join OUT IN...     16-bit PCM files of one layout, their data written one after
//       another under one header.
//   bench_floor decode IN OUT      a FLAC or MP3 file decoded to 16-bit PCM and converted: a
//       stereo file's left channel, a mono file's samples in both channels.
//   bench_floor peaks IN N         16-bit PCM read once, the least and greatest value of each
//       channel in N buckets printed as "bucket K: MIN MAX, MIN MAX".
// Every output is a WAV file with a 44-byte header.
#include <FLAC/stream_decoder.h>
#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

__extension__ using Wide = unsigned __int128;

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
std::size_t ReadFully(int fd, void* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, static_cast<char*>(into) + done, size - done);
    if (got < 0) Fail("read");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void WriteFully(int fd, const void* from, std::size_t size) {
  const char* at = static_cast<const char*>(from);
  while (size > 0) {
    const ssize_t put = write(fd, at, size);
    if (put < 0) Fail("write");
    at += put;
    size -= static_cast<std::size_t>(put);
  }
}

std::uint32_t Le32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

std::uint16_t Le16(const char* at) {
  std::uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

struct Data {
  std::uint32_t size = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
};

// Positions `fd` at the first byte of the data chunk and gives its size and the layout.
Data SeekData(int fd) {
  if (lseek(fd, 0, SEEK_SET) < 0) Fail("seek");
  char head[12];
  if (ReadFully(fd, head, 12) < 12) Fail("not a RIFF file");
  Data data;
  for (;;) {
    char chunk[24];
    if (ReadFully(fd, chunk, 8) < 8) Fail("no data chunk");
    const std::uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      data.size = size;
      return data;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (ReadFully(fd, chunk + 8, 16) < 16) Fail("short fmt chunk");
      data.channels = Le16(chunk + 10), data.rate = Le32(chunk + 12);
      if (lseek(fd, size - 16 + (size & 1), SEEK_CUR) < 0) Fail("seek");
    } else if (lseek(fd, size + (size & 1), SEEK_CUR) < 0) {
      Fail("seek");
    }
  }
}

void WriteHeader(int fd, std::uint16_t channels, std::uint32_t dataSize, std::uint16_t bits = 16,
                 std::uint32_t rate = 44100) {
  const std::uint16_t pcm = 1, align = static_cast<std::uint16_t>(bits / 8 * channels);
  const std::uint32_t byteRate = rate * align, riff = 36 + dataSize, fmt = 16;
  char header[44];
  std::memcpy(header, "RIFF", 4), std::memcpy(header + 4, &riff, 4), std::memcpy(header + 8, "WAVEfmt ", 8);
  std::memcpy(header + 16, &fmt, 4), std::memcpy(header + 20, &pcm, 2), std::memcpy(header + 22, &channels, 2);
  std::memcpy(header + 24, &rate, 4), std::memcpy(header + 28, &byteRate, 4), std::memcpy(header + 32, &align, 2);
  std::memcpy(header + 34, &bits, 2), std::memcpy(header + 36, "data", 4), std::memcpy(header + 40, &dataSize, 4);
  WriteFully(fd, header, 44);
}

// Each loop built for the widest vectors the processor has, as ours are.
#define WIDEST [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]

// Pairs two channels' samples into frames.
WIDEST void Interleave(const std::int16_t* a, const std::int16_t* b, std::size_t n, std::int16_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[2 * i] = a[i], out[2 * i + 1] = b[i];
}

// The left sample of 16-bit stereo frames.
WIDEST void Left(const std::int16_t* in, std::size_t frames, std::int16_t* out) {
  for (std::size_t f = 0; f < frames; ++f) out[f] = in[2 * f];
}

// The left sample of 24-bit stereo frames, three 16-bit words a frame, in 16 bits: its upper
// two bytes, rounded up by its low byte from half (positive) or past it (negative).
WIDEST void NarrowLeft(const std::uint16_t* words, std::size_t frames, std::uint16_t* out) {
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint16_t w0 = words[3 * f], w1 = words[3 * f + 1];
    const auto high = static_cast<std::uint16_t>((w0 >> 8) | (w1 << 8));
    const auto low = static_cast<std::uint16_t>((w0 & 0xFF) + (high < 0x8000));
    out[f] = static_cast<std::uint16_t>(high + (low > 0x80 && high != 0x7FFF));
  }
}

// The left sample's three bytes of 24-bit stereo frames, two frames (six words) at a time.
WIDEST void KeepLeft(const std::uint16_t* words, std::size_t pairs, std::uint16_t* out) {
  for (std::size_t p = 0; p < pairs; ++p) {
    const std::uint16_t w0 = words[6 * p], w1 = words[6 * p + 1], w3 = words[6 * p + 3], w4 = words[6 * p + 4];
    out[3 * p] = w0;
    out[3 * p + 1] = static_cast<std::uint16_t>((w1 & 0xFF) | (w3 << 8));
    out[3 * p + 2] = static_cast<std::uint16_t>((w3 >> 8) | (w4 << 8));
  }
}

// The mean of each 16-bit stereo frame, half away from zero: a sum's halves round down below
// zero and up from it.
WIDEST void MixFrames(const std::int16_t* in, std::size_t frames, std::int16_t* out) {
  for (std::size_t f = 0; f < frames; ++f) {
    const std::int32_t sum = in[2 * f] + in[2 * f + 1];
    out[f] = static_cast<std::int16_t>((sum + (sum >= 0)) >> 1);
  }
}

// Folds frames of one or two channels into each channel's least and greatest value.
WIDEST void FoldMono(const std::int16_t* in, std::size_t frames, std::int16_t* low, std::int16_t* high) {
  std::int16_t lo = *low, hi = *high;
  for (std::size_t f = 0; f < frames; ++f) lo = std::min(lo, in[f]), hi = std::max(hi, in[f]);
  *low = lo, *high = hi;
}
WIDEST void FoldStereo(const std::int16_t* in, std::size_t frames, std::int16_t* low, std::int16_t* high) {
  std::int16_t lo0 = low[0], hi0 = high[0], lo1 = low[1], hi1 = high[1];
  for (std::size_t f = 0; f < frames; ++f) {
    lo0 = std::min(lo0, in[2 * f]), hi0 = std::max(hi0, in[2 * f]);
    lo1 = std::min(lo1, in[2 * f + 1]), hi1 = std::max(hi1, in[2 * f + 1]);
  }
  low[0] = lo0, high[0] = hi0, low[1] = lo1, high[1] = hi1;
}

int Gate(const char* independent, const char* dependent, const char* output, bool stereo, bool twoPasses) {
  const int ind = Open(independent, O_RDONLY), dep = Open(dependent, O_RDONLY);
  std::vector<std::int16_t> a(kBlock / 2), b(kBlock / 2), out(kBlock);
  std::uint32_t size = std::min(SeekData(ind).size, SeekData(dep).size) & ~1u;
  // The first pass: both read, nothing kept.
  for (std::uint32_t left = twoPasses ? size : 0; left > 0;) {
    const std::size_t step = std::min<std::size_t>(kBlock, left);
    if (ReadFully(ind, a.data(), step) < step || ReadFully(dep, b.data(), step) < step) Fail("short read");
    left -= static_cast<std::uint32_t>(step);
  }
  SeekData(ind), SeekData(dep);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, stereo ? 2 : 1, stereo ? 2 * size : size);
  // The second: the dependent again, and the independent only when its samples are written (or
  // when this is the only pass).
  const bool both = stereo || !twoPasses;
  for (std::uint32_t left = size; left > 0;) {
    const std::size_t step = std::min<std::size_t>(kBlock, left);
    if (ReadFully(dep, b.data(), step) < step || (both && ReadFully(ind, a.data(), step) < step))
      Fail("short read");
    if (stereo) {
      Interleave(a.data(), b.data(), step / 2, out.data());
      WriteFully(to, out.data(), 2 * step);
    } else {
      WriteFully(to, b.data(), step);
    }
    left -= static_cast<std::uint32_t>(step);
  }
  return close(to) == 0 ? 0 : 1;
}

// A compressed file's samples in order, as 16-bit values, channels interleaved.
class Decoder {
 public:
  virtual ~Decoder() = default;
  // Up to `n` values; fewer only at the end.
  virtual std::size_t Read(std::int16_t* into, std::size_t n) = 0;
  int channels = 0;
  long rate = 0;
};

class FlacDecoder : public Decoder {
 public:
  explicit FlacDecoder(const char* name) : decoder_(FLAC__stream_decoder_new()) {
    if (!decoder_ || FLAC__stream_decoder_init_file(decoder_, name, &Written, &Metadata, &Error, this) !=
                         FLAC__STREAM_DECODER_INIT_STATUS_OK)
      Fail(name);
    if (!FLAC__stream_decoder_process_until_end_of_metadata(decoder_)) Fail(name);
  }
  ~FlacDecoder() override { FLAC__stream_decoder_delete(decoder_); }

  std::size_t Read(std::int16_t* into, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      if (next_ == pending_.size()) {
        pending_.clear(), next_ = 0;
        if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_END_OF_STREAM) break;
        if (!FLAC__stream_decoder_process_single(decoder_)) Fail("flac decode");
        continue;
      }
      const std::size_t take = std::min(n - done, pending_.size() - next_);
      std::memcpy(into + done, pending_.data() + next_, take * 2);
      done += take, next_ += take;
    }
    return done;
  }

 private:
  static FLAC__StreamDecoderWriteStatus Written(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* self) {
    auto& me = *static_cast<FlacDecoder*>(self);
    const unsigned channels = frame->header.channels, length = frame->header.blocksize;
    const std::size_t at = me.pending_.size();
    me.pending_.resize(at + std::size_t{channels} * length);
    std::int16_t* out = me.pending_.data() + at;
    for (unsigned c = 0; c < channels; ++c)
      for (unsigned i = 0; i < length; ++i) out[i * channels + c] = static_cast<std::int16_t>(buffer[c][i]);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }
  static void Metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self) {
    auto& me = *static_cast<FlacDecoder*>(self);
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    if (block->data.stream_info.bits_per_sample != 16) Fail("not a 16-bit FLAC file");
    me.channels = static_cast<int>(block->data.stream_info.channels);
    me.rate = static_cast<long>(block->data.stream_info.sample_rate);
  }
  static void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) { Fail("flac stream"); }

  FLAC__StreamDecoder* decoder_;
  std::vector<std::int16_t> pending_;
  std::size_t next_ = 0;
};

class Mp3Decoder : public Decoder {
 public:
  explicit Mp3Decoder(const char* name) : handle_(mpg123_new(nullptr, nullptr)) {
    int encoding = 0;
    if (!handle_ || mpg123_open(handle_, name) != MPG123_OK ||
        mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
      Fail(name);
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
  }
  ~Mp3Decoder() override { mpg123_delete(handle_); }

  std::size_t Read(std::int16_t* into, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      std::size_t got = 0;
      const int result = mpg123_read(handle_, into + done, (n - done) * 2, &got);
      done += got / 2;
      if (result == MPG123_DONE) break;
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) Fail("mp3 decode");
    }
    return done;
  }

 private:
  mpg123_handle* handle_;
};

std::unique_ptr<Decoder> OpenDecoder(const char* name) {
  const std::string text = name;
  if (text.size() > 4 && text.substr(text.size() - 4) == ".mp3") return std::make_unique<Mp3Decoder>(name);
  return std::make_unique<FlacDecoder>(name);
}

// The header's sizes are written once the decoded length is known.
void FinishHeader(int to, std::uint32_t dataSize) {
  const std::uint32_t riff = 36 + dataSize;
  if (pwrite(to, &riff, 4, 4) != 4 || pwrite(to, &dataSize, 4, 40) != 4) Fail("write");
}

// As a conversion: a stereo file's left channel, a mono file's samples in both channels.
int Decode(const char* input, const char* output) {
  const auto in = OpenDecoder(input);
  const bool stereo = in->channels == 2;
  if (!stereo && in->channels != 1) Fail("not mono or stereo");
  std::vector<std::int16_t> block(kBlock / 2), out(kBlock);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, stereo ? 1 : 2, 0, 16, static_cast<std::uint32_t>(in->rate));
  std::uint32_t size = 0;
  for (std::size_t got; (got = in->Read(block.data(), block.size())) > 0;) {
    const std::size_t values = stereo ? got / 2 : 2 * got;
    if (stereo)
      Left(block.data(), values, out.data());
    else
      Interleave(block.data(), block.data(), got, out.data());
    WriteFully(to, out.data(), 2 * values);
    size += static_cast<std::uint32_t>(2 * values);
  }
  FinishHeader(to, size);
  return close(to) == 0 ? 0 : 1;
}

int DecodeGate(const char* independent, const char* dependent, const char* output, bool stereo) {
  const auto ind = OpenDecoder(independent), dep = OpenDecoder(dependent);
  if (ind->channels != 1 || dep->channels != 1) Fail("not mono");
  std::vector<std::int16_t> a(kBlock / 2), b(kBlock / 2), out(kBlock);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, stereo ? 2 : 1, 0, 16, static_cast<std::uint32_t>(ind->rate));
  std::uint32_t size = 0;
  for (;;) {
    const std::size_t n = std::min(ind->Read(a.data(), a.size()), dep->Read(b.data(), b.size()));
    if (n == 0) break;
    if (stereo) Interleave(a.data(), b.data(), n, out.data());
    WriteFully(to, stereo ? out.data() : b.data(), (stereo ? 4 : 2) * n);
    size += static_cast<std::uint32_t>((stereo ? 4 : 2) * n);
  }
  FinishHeader(to, size);
  return close(to) == 0 ? 0 : 1;
}

// 24-bit stereo frames to one channel: its left sample in 16 bits (`narrow`) or as it is.
int Convert(const char* input, const char* output, bool narrow) {
  const int in = Open(input, O_RDONLY);
  const std::uint32_t size = SeekData(in).size;
  // Whole pairs of frames a block, so that a block is whole words.
  constexpr std::size_t kFrame = 6, kFrames = kBlock / kFrame / 2 * 2;
  std::vector<std::uint16_t> block(kFrames * kFrame / 2), out(kFrames * 3 / 2);
  const std::size_t width = narrow ? 2 : 3;
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, 1, static_cast<std::uint32_t>(size / kFrame * width), static_cast<std::uint16_t>(8 * width));
  for (std::uint32_t left = size / kFrame; left > 0;) {
    const std::size_t frames = std::min<std::size_t>(kFrames, left);
    if (ReadFully(in, block.data(), frames * kFrame) < frames * kFrame) Fail("short read");
    if (narrow) {
      NarrowLeft(block.data(), frames, out.data());
    } else {
      // An odd last frame is a pair with a frame of nothing after it.
      if (frames % 2) std::fill_n(block.data() + frames * 3, 3, 0);
      KeepLeft(block.data(), (frames + 1) / 2, out.data());
    }
    WriteFully(to, out.data(), frames * width);
    left -= static_cast<std::uint32_t>(frames);
  }
  return close(to) == 0 ? 0 : 1;
}

int Mix(const char* input, const char* output) {
  const int in = Open(input, O_RDONLY);
  const std::uint32_t size = SeekData(in).size / 4 * 4;
  std::vector<std::int16_t> block(kBlock / 2), out(kBlock / 4);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, 1, size / 2);
  for (std::uint32_t left = size; left > 0;) {
    const std::size_t step = std::min<std::size_t>(kBlock, left), frames = step / 4;
    if (ReadFully(in, block.data(), step) < step) Fail("short read");
    MixFrames(block.data(), frames, out.data());
    WriteFully(to, out.data(), frames * 2);
    left -= static_cast<std::uint32_t>(step);
  }
  return close(to) == 0 ? 0 : 1;
}

int Join(const char* output, char** inputs, int count) {
  std::vector<int> fds;
  std::vector<std::uint32_t> sizes;
  std::uint32_t total = 0;
  Data first;
  for (int i = 0; i < count; ++i) {
    fds.push_back(Open(inputs[i], O_RDONLY));
    const Data data = SeekData(fds.back());
    if (i == 0) first = data;
    sizes.push_back(data.size);
    total += data.size;
  }
  std::vector<char> block(kBlock);
  const int to = Open(output, O_WRONLY | O_CREAT | O_TRUNC);
  WriteHeader(to, first.channels, total, 16, first.rate);
  for (int i = 0; i < count; ++i)
    for (std::uint32_t left = sizes[i]; left > 0;) {
      const std::size_t step = std::min<std::size_t>(kBlock, left);
      if (ReadFully(fds[i], block.data(), step) < step) Fail("short read");
      WriteFully(to, block.data(), step);
      left -= static_cast<std::uint32_t>(step);
    }
  return close(to) == 0 ? 0 : 1;
}

int Peaks(const char* input, std::uint64_t buckets) {
  const int in = Open(input, O_RDONLY);
  const Data data = SeekData(in);
  const std::size_t channels = data.channels;
  if (channels != 1 && channels != 2) Fail("not mono or stereo");
  const std::uint64_t frames = data.size / 2 / channels;
  // Bucket k holds every frame at least partly under it: [k * frames / n, ceil((k + 1) * frames / n)).
  std::vector<std::int16_t> low(buckets * channels, 32767), high(buckets * channels, -32768);
  std::vector<std::int16_t> block(kBlock / 2 / channels * channels);
  std::uint64_t bucket = 0, at = 0;
  const auto end = [&](std::uint64_t k) {
    return static_cast<std::uint64_t>((static_cast<Wide>(k + 1) * frames + buckets - 1) / buckets);
  };
  const auto start = [&](std::uint64_t k) {
    return static_cast<std::uint64_t>(static_cast<Wide>(k) * frames / buckets);
  };
  while (at < frames) {
    const std::size_t got = ReadFully(in, block.data(), std::min<std::uint64_t>(block.size(), (frames - at) * channels) * 2) / 2 / channels;
    if (got == 0) Fail("short read");
    // Each bucket's part of this block; a boundary frame falls in both buckets.
    for (std::uint64_t k = bucket; k < buckets && start(k) < at + got; ++k) {
      const std::uint64_t from = std::max(start(k), at), to = std::min(end(k), at + got);
      (channels == 1 ? FoldMono : FoldStereo)(block.data() + (from - at) * channels, to - from,
                                              low.data() + k * channels, high.data() + k * channels);
      if (end(k) <= at + got) bucket = k + 1;
    }
    at += got;
  }
  std::string text;
  char line[64];
  for (std::uint64_t k = 0; k < buckets; ++k) {
    text += "bucket " + std::to_string(k) + ':';
    for (std::size_t c = 0; c < channels; ++c) {
      std::snprintf(line, sizeof line, "%s %d %d", c ? "," : "", frames ? low[k * channels + c] : 0,
                    frames ? high[k * channels + c] : 0);
      text += line;
    }
    text += '\n';
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc > 1 ? argv[1] : "";
  const auto stereo = [&](int at) { return std::string(argv[at]) == "stereo"; };
  if (job == "gate" && argc == 6) return Gate(argv[2], argv[3], argv[4], stereo(5), true);
  if (job == "gate-once" && argc == 6) return Gate(argv[2], argv[3], argv[4], stereo(5), false);
  if (job == "decode-gate" && argc == 6) return DecodeGate(argv[2], argv[3], argv[4], stereo(5));
  if (job == "convert" && argc == 4) return Convert(argv[2], argv[3], true);
  if (job == "convert24" && argc == 4) return Convert(argv[2], argv[3], false);
  if (job == "mix" && argc == 4) return Mix(argv[2], argv[3]);
  if (job == "join" && argc >= 4) return Join(argv[2], argv + 3, argc - 3);
  if (job == "decode" && argc == 4) return Decode(argv[2], argv[3]);
  if (job == "peaks" && argc == 4) return Peaks(argv[2], std::strtoull(argv[3], nullptr, 10));
  std::fprintf(stderr,
               "usage: bench_floor gate|gate-once|decode-gate IND DEP OUT mono|stereo | convert|convert24|mix|decode IN OUT"
               " | join OUT IN... | peaks IN N\n");
  return 2;
}
