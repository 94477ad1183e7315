#include "io/sound_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "io/ogg_pages.h"
#include "io/samples.h"

namespace beatloom {
namespace {

// Gathers the writes at the end of what it buffers into large ones, so that the system calls
// are few; every other operation first writes out what it holds.
class WriteBehindStream : public Stream {
 public:
  // Positions are counted here from where the file stands now, so the file must not be moved
  // behind this wrapper's back.
  explicit WriteBehindStream(Stream& file) : file_(file), position_(file.Tell()) {}

  std::size_t Read(std::span<std::byte> into) override {
    Flush();
    const std::size_t got = file_.Read(into);
    position_ += got;
    return got;
  }
  void Write(std::span<const std::byte> bytes) override {
    // Held bytes go first when the new ones would not fit: 1,048,000 held and 1,000 new make
    // 1,049,000, over the 1,048,576 of kSize.
    if (pending_.size() + bytes.size() > kSize) Flush();
    if (pending_.empty()) start_ = position_;
    // Nothing is pending here, since any held byte plus kSize new ones has forced the flush above;
    // writing directly therefore keeps the order.
    if (bytes.size() >= kSize) {
      file_.Write(bytes);
    } else {
      pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }
    position_ += bytes.size();
  }
  void Seek(std::uint64_t offset) override {
    Flush();
    file_.Seek(offset);
    position_ = offset;
  }
  std::uint64_t Tell() override { return position_; }
  // Held bytes may overlap the file's end or pass it: 20 bytes held for offset 90 of a 100-byte
  // file give 110.
  std::uint64_t Size() override { return std::max(file_.Size(), start_ + pending_.size()); }
  const std::string& Name() const override { return file_.Name(); }

  void Flush() {
    if (pending_.empty()) return;
    file_.Write(pending_);
    pending_.clear();
  }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  Stream& file_;
  std::vector<std::byte> pending_;
  std::uint64_t start_ = 0;  // where pending_ goes
  std::uint64_t position_;
};

// Bits of a PCM width's samples; 0 for a float width.
int PcmBits(SampleWidth width) {
  switch (width) {
    case SampleWidth::Pcm16: return 16;
    case SampleWidth::Pcm24: return 24;
    case SampleWidth::Pcm32: return 32;
    default: return 0;
  }
}

std::uint32_t Le32At(std::span<const std::byte> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 4; k-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + k]);
  return value;
}

bool TagAt(std::span<const std::byte> bytes, std::size_t at, std::string_view tag) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

std::uint64_t Le64At(std::span<const std::byte> bytes, std::size_t at) {
  return std::uint64_t{Le32At(bytes, at + 4)} << 32 | Le32At(bytes, at);
}

// Where the chunk after the one at `at` begins.
std::size_t NextChunk(std::span<const std::byte> bytes, std::size_t at) {
  return at + 8 + (std::size_t{Le32At(bytes, at + 4)} + 1) / 2 * 2;
}

void PutTag(std::vector<std::byte>& bytes, std::string_view tag) {
  for (char c : tag) bytes.push_back(static_cast<std::byte>(c));
}

void PutLe(std::vector<std::byte>& bytes, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes.push_back(static_cast<std::byte>(value >> (8 * k) & 0xFF));
}

// libsndfile's float WAV has a "fmt " of 16 bytes, without the cbSize that every format but PCM
// takes, and its float RF64 is WAVE_FORMAT_EXTENSIBLE with a PEAK chunk (of peaks of 0, stamped
// with the time it was written): sox warns of both. Rewrites the header in the room it had: what comes before
// "fmt " (RF64's "ds64") as it is, a "fmt " of 18 bytes in the IEEE-float format with cbSize 0,
// a "fact" of the frames, and a "PAD " chunk up to the same "data", which stays where it is. A
// header of another shape is left as it is.
void WritePlainFloatHeader(Stream& file) {
  std::array<std::byte, 1024> header{};
  file.Seek(0);
  const std::size_t got = file.Read(header);
  const std::span<const std::byte> held = std::span(header).first(got);
  const bool rf64 = TagAt(held, 0, "RF64");
  if (!(rf64 || TagAt(held, 0, "RIFF")) || !TagAt(held, 8, "WAVE")) return;
  std::size_t at = 12;
  if (rf64) {
    if (!TagAt(held, at, "ds64") || at + 8 + 28 > held.size()) return;
    at = NextChunk(held, at);
  }
  const std::size_t fmt = at;
  if (!TagAt(held, fmt, "fmt ") || fmt + 8 > held.size()) return;
  const std::uint32_t fmtSize = Le32At(held, fmt + 4);
  if (fmt + 8 + fmtSize > held.size()) return;
  const auto tag = [&](std::size_t from) {
    return std::to_integer<int>(held[from]) | std::to_integer<int>(held[from + 1]) << 8;
  };
  const bool extensible = fmtSize == 40 && tag(fmt + 8) == 0xFFFE;
  constexpr int kIeeeFloat = 3;
  if (!(fmtSize == 16 || extensible) || tag(extensible ? fmt + 8 + 24 : fmt + 8) != kIeeeFloat) return;
  // The frames: "fact"'s, or for RF64 those of "ds64" (a count past 32 bits is all ones in "fact").
  std::uint32_t frames =
      rf64 ? static_cast<std::uint32_t>(std::min<std::uint64_t>(Le64At(held, 12 + 8 + 16), 0xFFFFFFFF)) : 0;
  bool counted = rf64;
  std::size_t data = fmt + 8 + fmtSize;
  for (; data + 8 <= held.size() && !TagAt(held, data, "data"); data = NextChunk(held, data)) {
    if (TagAt(held, data, "fact") && Le32At(held, data + 4) == 4 && data + 12 <= held.size()) {
      frames = Le32At(held, data + 8);
      counted = true;
    } else if (!TagAt(held, data, "PEAK") && !TagAt(held, data, "PAD ")) {
      return;
    }
  }
  constexpr std::size_t kRewritten = 8 + 18 + 8 + 4;  // "fmt " and "fact"
  if (!counted || !TagAt(held, data, "data") || data < fmt + kRewritten + 8) return;
  std::vector<std::byte> rewritten(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(fmt));
  PutTag(rewritten, "fmt ");
  PutLe(rewritten, 18, 4);
  PutLe(rewritten, kIeeeFloat, 2);
  rewritten.insert(rewritten.end(), held.begin() + static_cast<std::ptrdiff_t>(fmt + 10),
                   held.begin() + static_cast<std::ptrdiff_t>(fmt + 8 + 16));
  PutLe(rewritten, 0, 2);  // cbSize
  PutTag(rewritten, "fact");
  PutLe(rewritten, 4, 4);
  PutLe(rewritten, frames, 4);
  PutTag(rewritten, "PAD ");
  PutLe(rewritten, static_cast<std::uint32_t>(data - fmt - kRewritten - 8), 4);
  rewritten.resize(data);
  file.Seek(0);
  file.Write(rewritten);
}

// libsndfile's AU header is the 24 bytes of the fields alone; readers (sox for one) want the
// 4-byte annotation after them as well. Moves the data 4 bytes on, from its end back, and
// states the 28-byte header.
void AddAnnotation(Stream& file) {
  constexpr std::uint64_t kFields = 24;
  constexpr std::size_t kAnnotation = 4;
  std::vector<std::byte> block(1 << 20);
  for (std::uint64_t end = file.Size(); end > kFields;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - kFields));
    file.Seek(end - n);
    if (file.ReadFull(std::span(block).first(n)) != n) throw FileError("Cannot write", file.Name(), "it ended early");
    file.Seek(end - n + kAnnotation);
    file.Write(std::span<const std::byte>(block).first(n));
    end -= n;
  }
  const std::array<std::byte, 4> offset{std::byte{0}, std::byte{0}, std::byte{0}, std::byte{kFields + kAnnotation}};
  file.Seek(4);
  file.Write(offset);
  file.Seek(kFields);
  file.Write(std::array<std::byte, kAnnotation>{});
}

// The rates the lossy encoders take: a refused MPEG open leaks what its encoder set up, and
// libsndfile's own refusal of an Opus rate does not name the rate.
struct EncoderRates {
  int encoding;
  std::string_view rates;
  std::array<std::uint32_t, 9> taken;  // 0 past the last
};
constexpr std::array kEncoderRates{
    EncoderRates{SF_FORMAT_OPUS, "8000, 12000, 16000, 24000 or 48000 Hz", {8000, 12000, 16000, 24000, 48000}},
    EncoderRates{SF_FORMAT_MPEG_LAYER_III, "8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000 Hz",
                 {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}},
};

// The serial number of every Ogg stream written: "Beat".
constexpr std::uint32_t kOggSerial = 0x74616542;

bool IsFloatRiff(const SoundLayout& layout) {
  const int major = SndfileFormat(layout) & SF_FORMAT_TYPEMASK;
  return (layout.width == SampleWidth::Float || layout.width == SampleWidth::Double) &&
         (major == SF_FORMAT_WAV || major == SF_FORMAT_RF64);
}

}  // namespace

void CheckWritable(const std::string& name, const SoundLayout& layout) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(layout.sampleRate);
  info.channels = layout.channels;
  info.format = SndfileFormat(layout);
  if (!sf_format_check(&info))
    throw FileError("Cannot write", name,
                    std::string(layout.format->words) + " cannot hold " + std::to_string(layout.channels) +
                        " channels at " + std::to_string(layout.sampleRate) + " Hz");
  // A FLAC frame's header states its rate in Hz up to 65535, or in tens of Hz: libsndfile's
  // encoder refuses any other rate, and writes nothing for it where no frame comes.
  const std::uint32_t rate = layout.sampleRate;
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC && !(rate < 65536 || (rate % 10 == 0 && rate < 655360)))
    throw FileError("Cannot write", name,
                    "FLAC takes rates up to 65535 Hz, and up to 655350 Hz in steps of 10 Hz; the sound is " +
                        std::to_string(rate) + " Hz");
  for (const EncoderRates& encoder : kEncoderRates) {
    if ((info.format & SF_FORMAT_SUBMASK) != encoder.encoding) continue;
    if (std::find(encoder.taken.begin(), encoder.taken.end(), layout.sampleRate) == encoder.taken.end())
      throw FileError("Cannot write", name,
                      std::string(layout.format->words) + " takes only " + std::string(encoder.rates) +
                          ", and the sound is " + std::to_string(layout.sampleRate) + " Hz");
  }
}

int SndfileFormat(const SoundLayout& layout) {
  const int encoding = layout.format->encodings[static_cast<std::size_t>(layout.width)];
  if (layout.rf64) return SF_FORMAT_RF64 | encoding;
  // 16-bit and float WAV through libsndfile is its plain layout (a float header is finished at
  // Close(), as an RF64 one is); 24- and 32-bit PCM are WAVE_FORMAT_EXTENSIBLE.
  const bool plain = layout.width == SampleWidth::Pcm16 || layout.width == SampleWidth::Float ||
                     layout.width == SampleWidth::Double;
  if (layout.format->IsWav() && plain) return SF_FORMAT_WAV | encoding;
  return layout.format->container | encoding;
}

SoundWriter::SoundWriter(Stream& file, const SoundLayout& layout, std::optional<double> quality)
    : buffered_(std::make_unique<WriteBehindStream>(file)),
      io_(*buffered_),
      layout_(layout),
      channels_(layout.channels),
      bits_(layout.format->lossy ? 0 : PcmBits(layout.width)),
      lossy_(layout.format->lossy),
      plainFloat_(IsFloatRiff(layout)),
      au_(layout.format->container == SF_FORMAT_AU) {
  CheckWritable(file.Name(), layout);
  SF_INFO info{};
  info.samplerate = static_cast<int>(layout.sampleRate);
  info.channels = layout.channels;
  info.format = SndfileFormat(layout);
  file_ = io_.Open(SFM_WRITE, info, "Cannot write");
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // A float file's PEAK chunk holds the time it was written: without it, the same input gives
  // the same bytes.
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  if (quality) {
    double value = *quality;
    const int command = layout.format->lossy ? SFC_SET_VBR_ENCODING_QUALITY : SFC_SET_COMPRESSION_LEVEL;
    // Lossy encoders take a quality, 1 at its best; FLAC a compression level, 1 at its smallest.
    if (layout.format->lossy || layout.format->container == SF_FORMAT_FLAC)
      sf_command(file_, command, &value, sizeof value);
  }
}

// libsndfile writes the first bytes of a FLAC file with its first frame: with none, its header
// is written now, a file of no sound that FLAC's readers open. No reader opens an Opus stream
// without an audio page, nor an MP3 file of no frame but its header, so neither is made.
void SoundWriter::FinishEmpty() {
  const int format = SndfileFormat(layout_);
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
    sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
  } else if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS || (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
    throw FileError("Cannot write", io_.stream_.Name(),
                    "there is no sound to write, and an " + std::string(layout_.format->words) +
                        " file cannot be read without some");
  }
}

// Still has a handle to close when Close() was not reached, for example while an exception
// unwinds.
SoundWriter::~SoundWriter() {
  if (file_) sf_close(file_);
}

void SoundWriter::Check(sf_count_t written, std::size_t samples) {
  io_.Rethrow();
  frames_ += written > 0 ? static_cast<std::uint64_t>(written) : 0;
  if (written != static_cast<sf_count_t>(samples / static_cast<std::size_t>(channels_)))
    throw FileError("Cannot write", io_.stream_.Name(), SndfileReason(file_));
}

void SoundWriter::Write(std::span<const int> samples) {
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
  // libsndfile narrows a whole number by dropping its low bits.
  if (bits_ > 0 && bits_ < 32) {
    narrowed_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), narrowed_.begin(),
                   [bits = bits_](int x) { return NarrowWhole(x, bits); });
    samples = narrowed_;
  }
  Check(sf_writef_int(file_, samples.data(), frames), samples.size());
}

void SoundWriter::Write(std::span<const double> samples) {
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
  // libsndfile scales a double by 2^(bits - 1) - 1 and rounds half to even: whole numbers are made
  // here, at full scale 2^(bits - 1).
  if (bits_ > 0) {
    narrowed_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), narrowed_.begin(), [bits = bits_](double x) {
      return static_cast<int>(RoundToBits(x, bits) * (std::int64_t{1} << (32 - bits)));
    });
    Check(sf_writef_int(file_, narrowed_.data(), frames), samples.size());
    return;
  }
  // An encoder's arithmetic fails on what is not a sound: NaN, infinities, values far past full
  // scale.
  if (lossy_) {
    clipped_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), clipped_.begin(),
                   [](double x) { return std::isfinite(x) ? std::clamp(x, -1.0, 1.0) : 0.0; });
    samples = clipped_;
  }
  Check(sf_writef_double(file_, samples.data(), frames), samples.size());
}

void SoundWriter::Write(std::span<const std::byte> frames) {
  const sf_count_t written = sf_write_raw(file_, frames.data(), static_cast<sf_count_t>(frames.size()));
  io_.Rethrow();
  frames_ += written > 0 ? static_cast<std::uint64_t>(written) : 0;
  if (written != static_cast<sf_count_t>(frames.size()))
    throw FileError("Cannot write", io_.stream_.Name(), SndfileReason(file_));
}

void SoundWriter::Close() {
  if (frames_ == 0) FinishEmpty();
  const int status = sf_close(std::exchange(file_, nullptr));
  io_.Rethrow();
  if (status != 0) throw FileError("Cannot write", io_.stream_.Name(), sf_error_number(status));
  if (plainFloat_) WritePlainFloatHeader(*buffered_);
  if (au_) AddAnnotation(*buffered_);
  if ((SndfileFormat(layout_) & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) SetOggSerial(*buffered_, kOggSerial);
  static_cast<WriteBehindStream&>(*buffered_).Flush();
  // No format's readers open a file of no byte: an encoder that wrote none refused its sound.
  if (buffered_->Size() == 0)
    throw FileError("Cannot write", io_.stream_.Name(),
                    "the " + std::string(layout_.format->words) + " encoder wrote nothing");
}

}  // namespace beatloom
