#include "read/frame_source.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "read/open_data_size.h"
#include "io/read_ahead_stream.h"
#include "io/samples.h"
#include "io/sndfile_io.h"
#include "wav/wav_header.h"

namespace beatloom {
namespace {

// The canonical stream's 16-bit values, widened.
class CanonicalFrames : public FrameSource {
 public:
  CanonicalFrames(Stream& stream, int channels, std::uint64_t first)
      : stream_(stream), channels_(static_cast<std::size_t>(channels)) {
    stream_.Seek(WavHeader::kSize + first * 2 * channels_);
  }
  std::size_t Read(std::span<int> into) override {
    return ReadAs(into, [](std::int16_t v) { return static_cast<int>(static_cast<unsigned>(v) << 16); });
  }
  std::size_t Read(std::span<double> into) override {
    return ReadAs(into, [](std::int16_t v) { return v / 32768.0; });
  }
  // Its data is little-endian 16-bit PCM.
  std::size_t Read(std::span<std::byte> into) override {
    const std::size_t frameBytes = 2 * channels_;
    return stream_.ReadFull(into.first(into.size() / frameBytes * frameBytes)) / frameBytes * frameBytes;
  }

 private:
  template <typename T, typename Widen>
  std::size_t ReadAs(std::span<T> into, Widen widen) {
    values_.resize(into.size() / channels_ * channels_);
    const std::size_t got = ReadSamples(stream_, values_) / channels_ * channels_;
    std::transform(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(got), into.begin(), widen);
    return got;
  }

  Stream& stream_;
  std::size_t channels_;
  std::vector<std::int16_t> values_;
};

// libsndfile's own reading of the file.
class NativeFrames : public FrameSource {
 public:
  NativeFrames(std::unique_ptr<Stream> file, int channels, std::uint64_t frames, std::uint64_t sampleBytes,
               std::uint64_t first)
      : source_(UnstateLength(CloseOpenDataSize(std::make_unique<ReadAheadStream>(std::move(file))), stated_)),
        io_(*source_),
        channels_(channels),
        framesLeft_(frames),
        sampleBytes_(sampleBytes) {
    SF_INFO info{};
    file_ = io_.Open(SFM_READ, info, "Cannot read");
    if (info.channels != channels)
      throw FileError("Cannot read", source_->Name(), "the file changed while it was read");
    Skip(std::min(first, framesLeft_));
  }
  ~NativeFrames() override { sf_close(file_); }
  NativeFrames(const NativeFrames&) = delete;
  NativeFrames& operator=(const NativeFrames&) = delete;

  std::size_t Read(std::span<int> into) override { return ReadWith(into, sf_readf_int); }
  std::size_t Read(std::span<double> into) override { return ReadWith(into, sf_readf_double); }
  std::size_t Read(std::span<std::byte> into) override {
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels_) * sampleBytes_;
    // For 24-bit stereo a frame is 6 bytes, so room for 20 bytes asks for 18.
    const std::uint64_t want = std::min<std::uint64_t>(into.size() / frameBytes, framesLeft_) * frameBytes;
    const sf_count_t got = sf_read_raw(file_, into.data(), static_cast<sf_count_t>(want));
    io_.Rethrow();
    const auto frames = static_cast<std::uint64_t>(std::max<sf_count_t>(got, 0)) / frameBytes;
    framesLeft_ -= frames;
    return static_cast<std::size_t>(frames * frameBytes);
  }

 private:
  template <typename T, typename ReadF>
  std::size_t ReadWith(std::span<T> into, ReadF read) {
    // Capped at the frames left, so that the file gives no more than the canonical stream holds;
    // once none are left the read gives 0.
    const auto want = std::min<std::uint64_t>(into.size() / static_cast<std::size_t>(channels_), framesLeft_);
    const sf_count_t got = read(file_, into.data(), static_cast<sf_count_t>(want));
    io_.Rethrow();
    const auto frames = static_cast<std::uint64_t>(std::max<sf_count_t>(got, 0));
    framesLeft_ -= frames;
    return static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  }

  // Seeks where the decoder lands on the very frame, else decodes the frames before it from the
  // start.
  void Skip(std::uint64_t frames) {
    if (frames == 0) return;
    const sf_count_t at = sf_seek(file_, static_cast<sf_count_t>(frames), SEEK_SET);
    if (at == static_cast<sf_count_t>(frames)) {
      framesLeft_ -= frames;
      return;
    }
    if (at > 0) sf_seek(file_, 0, SEEK_SET);
    std::vector<int> skipped(4096 * static_cast<std::size_t>(channels_));
    for (std::uint64_t left = frames; left > 0;) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, 4096)) * channels_;
      const std::size_t got = Read(std::span(skipped).first(want));
      if (got == 0) break;
      left -= got / static_cast<std::size_t>(channels_);
    }
  }

  std::optional<std::uint64_t> stated_;  // a FLAC file's own count, left unstated to its reader
  std::unique_ptr<Stream> source_;
  SndfileIo io_;
  SNDFILE* file_ = nullptr;
  int channels_;
  std::uint64_t framesLeft_;
  std::uint64_t sampleBytes_;
};

// The containers whose samples libsndfile writes little-endian.
bool LittleEndian(int container) {
  return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_W64 ||
         container == SF_FORMAT_RF64;
}

bool Canonical(const SoundFile& sound, SampleWidth width) {
  return width == SampleWidth::Pcm16 || WidthOfEncoding(sound.encoding) == SampleWidth::Pcm16;
}

}  // namespace

std::unique_ptr<FrameSource> OpenFrames(FileSystem& files, const std::string& name, SoundFile& sound,
                                        SampleWidth width, std::uint64_t first) {
  HeaderBlock header{};
  sound.stream->Seek(0);
  sound.stream->ReadFull(header);
  const int channels = std::max<int>(ChannelByte(header), 1);
  const std::uint64_t frames = (sound.stream->Size() - WavHeader::kSize) / (2 * static_cast<std::uint64_t>(channels));
  first = std::min(first, frames);
  if (Canonical(sound, width)) return std::make_unique<CanonicalFrames>(*sound.stream, channels, first);
  return std::make_unique<NativeFrames>(files.OpenRead(name), channels, frames,
                                        BytesPerSample(WidthOfEncoding(sound.encoding)), first);
}

bool SameBytes(const SoundFile& sound, const SoundLayout& layout) {
  const int container = SndfileFormat(layout) & SF_FORMAT_TYPEMASK;
  if (!LittleEndian(container)) return false;
  if (Canonical(sound, layout.width)) return layout.width == SampleWidth::Pcm16;
  // One encoding is one width, signedness and alignment; the byte order is the file's own.
  return sound.plainLittleEndian && sound.encoding == layout.format->encodings[static_cast<std::size_t>(layout.width)];
}

bool FloatFrames(const SoundFile& sound, SampleWidth width) {
  const SampleWidth own = WidthOfEncoding(sound.encoding);
  return !Canonical(sound, width) && (own == SampleWidth::Float || own == SampleWidth::Double);
}

}  // namespace beatloom
