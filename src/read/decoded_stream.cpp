#include "read/decoded_stream.h"

#include <mpg123.h>
#include <sndfile.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "io/ogg_pages.h"
#include "io/samples.h"
#include "io/sndfile_io.h"
#include "read/open_data_size.h"
#include "read/widest_vectors.h"

// The decoded samples are handed out as the bytes of a little-endian file.
static_assert(std::endian::native == std::endian::little);

namespace beatloom {
namespace {

// Frames decoded at a time: large enough that libsndfile's per-call cost vanishes, small enough
// that a stereo block stays well under a megabyte.
constexpr std::uint64_t kBlockFrames = 1 << 15;

// Encodings whose every sample libsndfile addresses directly: their length is exact and a seek
// lands on the very frame.
constexpr std::array kPlainEncodings{SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                     SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE, SF_FORMAT_ULAW,
                                     SF_FORMAT_ALAW};
// Containers that store an encoding above as plain interleaved samples, so that their frame
// count is exact and the stored bytes are the samples. Any other one may count what the encoder
// wrote before it knew or a guess (FLAC, Ogg, MPEG), or pack samples in blocks and count whole
// blocks (24-bit PAF).
constexpr std::array kPlainContainers{SF_FORMAT_WAV,  SF_FORMAT_WAVEX, SF_FORMAT_W64, SF_FORMAT_RF64,
                                      SF_FORMAT_AIFF, SF_FORMAT_CAF,   SF_FORMAT_AU};
// Encodings of whole numbers that libsndfile's int holds exactly, which a float may not.
constexpr std::array kWholeEncodings{SF_FORMAT_PCM_S8,  SF_FORMAT_PCM_U8,  SF_FORMAT_PCM_24,  SF_FORMAT_PCM_32,
                                     SF_FORMAT_ALAC_16, SF_FORMAT_ALAC_20, SF_FORMAT_ALAC_24, SF_FORMAT_ALAC_32,
                                     SF_FORMAT_DWVW_24};
// The most frames one Vorbis or Opus packet decodes to (Vorbis's longest block): the most that
// the last granule of a stream may cut from the last packet.
constexpr std::uint64_t kLongestOggPacket = 8192;

std::string ChannelsWord(int channels) {
  return channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " channels";
}

// "second" for 1: which stream of a chain the one at `index` is.
std::string Ordinal(std::size_t index) {
  constexpr std::array<const char*, 10> kWords{"first", "second", "third",   "fourth", "fifth",
                                               "sixth", "seventh", "eighth", "ninth",  "tenth"};
  if (index < kWords.size()) return kWords[index];
  const std::size_t n = index + 1;
  const char* suffix = n % 100 / 10 == 1 ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

}  // namespace

// The frame count an MPEG stream's header frame (Xing, Info) stated, as the decoder opened on
// this thread last found it, before its scan counted the frames; nothing where no header frame
// told one.
static thread_local std::optional<std::uint64_t> tMpegStatedFrames;

namespace {

// The conversions over a block, built for the widest vectors the processor has.
BEATLOOM_WIDEST_VECTORS
void IntsToSamples16(const int* from, short* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = IntToSample16(from[i]);
}

BEATLOOM_WIDEST_VECTORS
void FloatsToSamples16(const float* from, short* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = FloatToSample16(from[i]);
}

void DoublesToSamples16(const double* from, short* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<short>(RoundToBits(from[i], 16));
}

// Little-endian 24-bit samples as libsndfile's whole numbers give them: the three bytes at the
// top of 32 bits.
BEATLOOM_WIDEST_VECTORS
void Bytes24ToSamples16(const unsigned char* from, short* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t x = std::uint32_t{from[3 * i]} << 8 | std::uint32_t{from[3 * i + 1]} << 16 |
                            std::uint32_t{from[3 * i + 2]} << 24;
    to[i] = IntToSample16(static_cast<std::int32_t>(x));
  }
}

// An 8-bit sample at the top of 32 bits rounds to itself times 256.
BEATLOOM_WIDEST_VECTORS
void Bytes8ToSamples16(const unsigned char* from, short* to, std::size_t count, bool isUnsigned) {
  const int offset = isUnsigned ? 128 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int value = isUnsigned ? int{from[i]} : int{static_cast<signed char>(from[i])};
    to[i] = static_cast<short>((value - offset) * 256);
  }
}

}  // namespace

std::int16_t IntToSample16(std::int32_t x) {
  // The floor, one more past a half, and at a half one more only above zero: half away from
  // zero in 32-bit arithmetic with no branch, so that the loop over a block is vectorised.
  const std::int32_t floor = x >> 16;
  const std::int32_t fraction = x & 0xFFFF;
  const std::int32_t up = fraction + (x >= 0) > 0x8000;
  return static_cast<std::int16_t>(std::min(floor + up, 32767));
}

std::int16_t FloatToSample16(float x) {
  const double scaled = static_cast<double>(x) * 32768.0;
  // Adding a half before truncating rounds half away from zero exactly: a float times 2^15 is
  // never within a double's rounding error of a half below an integer. No call to round(), and
  // selections rather than branches, so that the loop over a block is vectorised.
  const double away = scaled < 0 ? scaled - 0.5 : scaled + 0.5;
  const double clipped = away < -32768.0 ? -32768.0 : away > 32767.0 ? 32767.0 : away;
  return static_cast<std::int16_t>(static_cast<std::int32_t>(scaled == scaled ? clipped : 0.0));
}

DecodedStream::DecodedStream(std::unique_ptr<Stream> source, Decoding decoding, Readings readings,
                             std::uint64_t keptBytes) {
  auto readAhead = std::make_unique<ReadAheadStream>(std::move(source));
  readAhead_ = readAhead.get();
  std::optional<std::uint64_t> stated;
  source_ = CloseOpenDataSize(std::move(readAhead));
  if (decoding == Decoding::EveryPassAlike) source_ = UnstateLength(std::move(source_), stated);
  tMpegStatedFrames.reset();
  SF_INFO info = Open();
  // No destructor runs for a stream whose making throws (a count that fails, a damaged frame):
  // the decoder is closed here then.
  struct CloseUnlessMade {
    SNDFILE*& file;
    bool made = false;
    ~CloseUnlessMade() {
      if (!made && file) sf_close(std::exchange(file, nullptr));
    }
  } closing{file_};
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) stated = tMpegStatedFrames;
  format_.container = info.format & SF_FORMAT_TYPEMASK;
  format_.encoding = info.format & SF_FORMAT_SUBMASK;
  format_.channels = info.channels;
  format_.sampleRate = static_cast<std::uint32_t>(std::max(0, info.samplerate));
  // An Ogg stream is decoded to its end, whatever its last granule says; that length then
  // holds where it cuts no more than the last packet can hold. libsndfile ends at the end of a
  // chained file's first stream: each one after it is decoded in turn, and the length stated is
  // the sum of theirs.
  const auto hasLength = [](const SF_INFO& opened) { return opened.frames > 0 && opened.frames != SF_COUNT_MAX; };
  const bool ogg = format_.container == SF_FORMAT_OGG && decoding == Decoding::EveryPassAlike && hasLength(info);
  if (ogg) {
    stated = static_cast<std::uint64_t>(info.frames);
    links_ = OggLinks(*source_);
    for (std::size_t link = 1; link < links_.size(); ++link) {
      const SF_INFO next = OpenLink(link);
      if (stated && hasLength(next))
        *stated += static_cast<std::uint64_t>(next.frames);
      else
        stated.reset();
    }
    sf_close(std::exchange(file_, nullptr));
    source_ = RaiseLastGranule(std::move(source_));
    info = Open();
    // What to plan the kept blocks by.
    info.frames = stated ? static_cast<sf_count_t>(*stated) : SF_COUNT_MAX;
  }
  const bool whole =
      std::find(kWholeEncodings.begin(), kWholeEncodings.end(), format_.encoding) != kWholeEncodings.end();
  reading_ = format_.encoding == SF_FORMAT_PCM_16   ? Reading::Shorts
             : whole                                ? Reading::Ints
             : format_.encoding == SF_FORMAT_DOUBLE ? Reading::Doubles
                                                    : Reading::Floats;
  kept_.emplace(format_.channels, keptBytes);
  if (format_.channels < 1 || format_.channels > kMostChannels) {  // refused by the reader
    closing.made = true;
    return;
  }

  const bool plain = std::find(kPlainEncodings.begin(), kPlainEncodings.end(), format_.encoding) !=
                         kPlainEncodings.end() &&
                     std::find(kPlainContainers.begin(), kPlainContainers.end(), format_.container) !=
                         kPlainContainers.end();
  const bool known = info.frames > 0 && info.frames != SF_COUNT_MAX;
  seekable_ = (plain || decoding == Decoding::StartAtOnce) && known;
  // The length a streamed file is read by: FLAC's stated count, the MPEG scan's count of its
  // frames, the Ogg streams' granules.
  std::optional<std::uint64_t> streamedLength;
  if (readings == Readings::Streamed && !seekable_) {
    if (format_.container == SF_FORMAT_FLAC || ogg) streamedLength = stated;
    if (format_.container == SF_FORMAT_MPEG && known) streamedLength = static_cast<std::uint64_t>(info.frames);
    if (streamedLength == 0) streamedLength.reset();
  }
  if (readings == Readings::Streamed && !streamedLength) readings = Readings::Once;
  format_.lengthUnchecked = streamedLength.has_value();
  statedSlack_ = ogg ? kLongestOggPacket : 0;
  // A file that cannot seek and whose data is read is counted by the one decoding it gets,
  // which keeps or copies every block. Read only to be counted, it is decoded from the start to
  // reach any frame past those kept: its blocks are worth keeping only when they all fit. A
  // streamed one keeps none.
  copying_ = !seekable_ && readings != Readings::None && !streamedLength;
  const bool mayFit = !known || static_cast<std::uint64_t>(info.frames) <= keptBytes / FrameBytes();
  keeping_ = seekable_ ? readings == Readings::Twice : copying_ || (mayFit && !streamedLength);
  // The stored bytes are the samples only in a plain file; a sample of one byte has no byte
  // order.
  const bool littleEndian = sf_command(file_, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_FALSE;
  format_.plainLittleEndian = plain && littleEndian;
  if (seekable_) {
    if (plain && format_.encoding == SF_FORMAT_PCM_24 && littleEndian) reading_ = Reading::Bytes24;
    if (plain && format_.encoding == SF_FORMAT_PCM_U8) reading_ = Reading::Unsigned8;
    if (plain && format_.encoding == SF_FORMAT_PCM_S8) reading_ = Reading::Signed8;
    format_.frames = static_cast<std::uint64_t>(info.frames);
  } else if (streamedLength) {
    format_.frames = *streamedLength;
    if (!stated && known) stated = static_cast<std::uint64_t>(info.frames);
    if (stated && *stated != format_.frames) format_.announcedFrames = stated;
  } else {
    format_.frames = CountFrames();
    if (copying_) sf_close(std::exchange(file_, nullptr));
    if (ogg && stated && format_.frames >= *stated && format_.frames - *stated <= kLongestOggPacket)
      format_.frames = *stated;
    if (!stated && known) stated = static_cast<std::uint64_t>(info.frames);
    if (stated && *stated != format_.frames) format_.announcedFrames = stated;
  }
  std::uint64_t dataSize = 0;
  if (__builtin_mul_overflow(format_.frames, FrameBytes(), &dataSize) ||
      __builtin_add_overflow(dataSize, std::uint64_t{WavHeader::kSize}, &size_))
    throw FileError("Cannot read", Name(), "it holds more frames than can be counted");
  header_ = CanonicalHeader(format_.channels, format_.sampleRate, dataSize);
  closing.made = true;
}

DecodedStream::~DecodedStream() {
  if (file_) sf_close(file_);
}

SF_INFO DecodedStream::Open() {
  const SF_INFO info = OpenLink(0);
  decoderFrame_ = 0;
  block_ = {};
  blockFrame_ = 0;
  return info;
}

SF_INFO DecodedStream::OpenLink(std::size_t link) {
  if (file_) sf_close(std::exchange(file_, nullptr));
  link_ = link;
  Stream* from = source_.get();
  if (links_.size() > 1) {
    const std::uint64_t end = link + 1 < links_.size() ? links_[link + 1] : UINT64_MAX;
    linkSource_ = std::make_unique<StreamSlice>(*source_, links_[link], end);
    from = linkSource_.get();
  }
  from->Seek(0);
  io_ = std::make_unique<SndfileIo>(*from);
  SF_INFO info{};
  file_ = io_->Open(SFM_READ, info, "Cannot read");
  io_->Rethrow();
  // Sound of another kind is not joined to the first.
  if (link > 0 && (info.channels != format_.channels || info.samplerate != static_cast<int>(format_.sampleRate)))
    throw FileError("Cannot read", Name(),
                    "its " + Ordinal(link) + " stream is " + std::to_string(info.samplerate) + " Hz " +
                        ChannelsWord(info.channels) + ", the first " + std::to_string(format_.sampleRate) + " Hz " +
                        ChannelsWord(format_.channels));
  return info;
}

void DecodedStream::Copy() {
  if (!copy_) copy_ = std::make_unique<UnnamedFile>("Cannot read", Name());
  try {
    copy_->WriteAt(std::as_bytes(std::span(samples_)), copiedFrames_ * FrameBytes());
  } catch (const FileError& error) {
    throw FileError("no space for the decoded copy of", Name(), error.reason(), "in " + copy_->Folder());
  }
  copiedFrames_ += samples_.size() / static_cast<std::size_t>(format_.channels);
}

std::uint64_t DecodedStream::CountFrames() {
  std::uint64_t frames = 0;
  for (DecodeNext(); !block_.empty(); DecodeNext()) frames += block_.size() / static_cast<std::size_t>(format_.channels);
  return frames;
}

void DecodedStream::Decode(std::uint64_t frame) {
  if (seekable_) {
    if (frame != decoderFrame_) {
      const sf_count_t at = sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET);
      io_->Rethrow();
      if (at < 0) throw FileError("Cannot seek in", Name(), SndfileReason(file_));
      decoderFrame_ = frame;
    }
    DecodeNext();
    return;
  }
  if (frame < decoderFrame_) {
    // A second pass reads the file again, not what the first one left in memory.
    readAhead_->DropBlock();
    const SF_INFO info = Open();
    if (info.channels != format_.channels || info.samplerate != static_cast<int>(format_.sampleRate))
      throw FileError("Cannot read", Name(), "the file changed while it was read");
  }
  do {
    DecodeNext();
  } while (!block_.empty() && frame >= decoderFrame_);
}

std::size_t DecodedStream::DecodeBlock() {
  std::size_t frames = DecodeInto(kBlockFrames);
  while (frames == 0 && link_ + 1 < links_.size()) {
    OpenLink(link_ + 1);
    frames = DecodeInto(kBlockFrames);
  }
  samples_.resize(frames * static_cast<std::size_t>(format_.channels));
  return frames;
}

void DecodedStream::DecodeNext() {
  const std::size_t frames = DecodeBlock();
  blockFrame_ = decoderFrame_;
  decoderFrame_ += frames;
  block_ = samples_;
  if (format_.lengthUnchecked) CheckLength();
  if (!keeping_ || samples_.empty()) return;
  if (kept_->Keep(blockFrame_, samples_)) {
    block_ = kept_->Find(blockFrame_).samples;
  } else if (copying_) {
    Copy();
  } else if (!seekable_) {
    kept_->Clear();
    keeping_ = false;
  }
}

void DecodedStream::CheckLength() {
  const std::uint64_t stated = format_.frames;
  if (samples_.empty() && decoderFrame_ < stated) throw LengthMisstated(Name(), stated, false);
  if (samples_.empty() || decoderFrame_ < stated) return;
  // The length reached: what still decodes is counted past the block read, which stays.
  std::swap(samples_, past_);
  std::uint64_t past = decoderFrame_ - stated;
  for (std::size_t got = 1; past <= statedSlack_ && got > 0;) past += got = DecodeBlock();
  std::swap(samples_, past_);
  if (past > statedSlack_) throw LengthMisstated(Name(), stated, true);
}

LengthMisstated::LengthMisstated(const std::string& name, std::uint64_t stated, bool more)
    : FileError("Cannot read", name,
                "its header states " + std::to_string(stated) + (stated == 1 ? " frame; " : " frames; ") +
                    (more ? "more" : "fewer") + " decode") {}

std::size_t DecodedStream::DecodeInto(std::size_t frames) {
  const std::size_t values = frames * static_cast<std::size_t>(format_.channels);
  samples_.resize(values);
  sf_count_t got = 0;
  switch (reading_) {
    case Reading::Shorts:
      got = sf_readf_short(file_, samples_.data(), static_cast<sf_count_t>(frames));
      break;
    case Reading::Ints:
      ints_.resize(values);
      got = sf_readf_int(file_, ints_.data(), static_cast<sf_count_t>(frames));
      IntsToSamples16(ints_.data(), samples_.data(), values);
      break;
    case Reading::Doubles:
      doubles_.resize(values);
      got = sf_readf_double(file_, doubles_.data(), static_cast<sf_count_t>(frames));
      DoublesToSamples16(doubles_.data(), samples_.data(), values);
      break;
    case Reading::Floats:
      floats_.resize(values);
      got = sf_readf_float(file_, floats_.data(), static_cast<sf_count_t>(frames));
      FloatsToSamples16(floats_.data(), samples_.data(), values);
      break;
    case Reading::Bytes24:
    case Reading::Unsigned8:
    case Reading::Signed8: {
      const std::size_t width = reading_ == Reading::Bytes24 ? 3 : 1;
      bytes_.resize(values * width);
      got = sf_read_raw(file_, bytes_.data(), static_cast<sf_count_t>(bytes_.size())) /
            static_cast<sf_count_t>(width * static_cast<std::size_t>(format_.channels));
      if (width == 3)
        Bytes24ToSamples16(bytes_.data(), samples_.data(), values);
      else
        Bytes8ToSamples16(bytes_.data(), samples_.data(), values, reading_ == Reading::Unsigned8);
      break;
    }
  }
  io_->Rethrow();
  // A FLAC file whose first frame fails to decode (lost sync, a bad CRC) holds no sound to read:
  // refused, where one that fails later (cut short, a tag after its frames) is the frames that
  // decode.
  if (format_.container == SF_FORMAT_FLAC && decoderFrame_ == 0 && got <= 0 && sf_error(file_) != SF_ERR_NO_ERROR)
    throw FileError("Cannot read", Name(), SndfileReason(file_));
  return static_cast<std::size_t>(std::max<sf_count_t>(0, got));
}

std::size_t DecodedStream::Read(std::span<std::byte> into) {
  const std::uint64_t end = Size();
  std::size_t done = 0;
  while (done < into.size() && position_ < end) {
    std::span<const std::byte> from;
    if (position_ < WavHeader::kSize) {
      from = std::span<const std::byte>(header_).subspan(static_cast<std::size_t>(position_));
    } else {
      const std::uint64_t offset = position_ - WavHeader::kSize;
      const std::uint64_t frame = offset / FrameBytes();
      if (frame < blockFrame_ || frame >= blockFrame_ + block_.size() / static_cast<std::size_t>(format_.channels)) {
        const DecodedBlocks::Block kept = kept_->Find(frame);
        if (!kept.samples.empty()) {
          blockFrame_ = kept.first;
          block_ = kept.samples;
        } else if (copying_) {
          // Past the kept blocks, the copy's bytes as they stand.
          const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(into.size() - done, end - position_));
          const std::size_t got =
              copy_ ? copy_->ReadAt(into.subspan(done, want), offset - kept_->Frames() * FrameBytes()) : 0;
          if (got == 0) break;
          done += got;
          position_ += got;
          continue;
        } else {
          Decode(frame);
          if (block_.empty()) break;  // the decoder ended before the frames it announced
        }
      }
      from = std::as_bytes(block_).subspan(static_cast<std::size_t>(offset - blockFrame_ * FrameBytes()));
    }
    // The decoder may give frames past the length the last granule keeps.
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>({from.size(), into.size() - done, end - position_}));
    std::memcpy(into.data() + done, from.data(), n);
    done += n;
    position_ += n;
  }
  return done;
}

}  // namespace beatloom

// libsndfile's calls to two of its MP3 decoder's functions come here first. On Linux these
// definitions stand before the shared library's, which dlsym finds; the Windows build links
// libsndfile statically, and the linker sends its calls to the __wrap_ names (--wrap), the
// library's own being __real_.
#ifdef _WIN32
extern "C" mpg123_handle* __real_mpg123_new(const char* decoder, int* error);
extern "C" int __real_mpg123_open_handle(mpg123_handle* handle, void* source);
#define BEATLOOM_MPG123_HOOK(name) __wrap_##name
namespace {
auto RealNew() { return &__real_mpg123_new; }
auto RealOpenHandle() { return &__real_mpg123_open_handle; }
}  // namespace
#else
#define BEATLOOM_MPG123_HOOK(name) name
namespace {
auto RealNew() {
  using New = mpg123_handle* (*)(const char*, int*);
  static const auto real = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
  return real;
}
auto RealOpenHandle() {
  using Open = int (*)(mpg123_handle*, void*);
  static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "mpg123_open_handle"));
  return real;
}
}  // namespace
#endif

// libsndfile's MP3 decoder prints its own warnings to standard error ("Xing stream size off by
// more than 1%"): libsndfile offers no way to pass it the flag that silences them, so every
// decoder handle made in this process is made quiet as it is made. The length it warns about is
// counted by decoding anyway. Defined here, where libsndfile is used, so that every program that
// reads sound files links it.
extern "C" mpg123_handle* BEATLOOM_MPG123_HOOK(mpg123_new)(const char* decoder, int* error) {
  const auto real = RealNew();
  if (!real) {
    if (error) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = real(decoder, error);
  if (handle) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  return handle;
}

// libsndfile stops every reading at the length the decoder tells when it is opened, which for
// MPEG is the header frame's count, or a guess from the first frame's bit rate where there is
// none: a VBR file without one, or with a wrong one, or two files joined, would be cut short. So
// every stream is scanned as it is opened, its later parts included, and the length is what the
// scan counted.
#undef mpg123_open_handle
extern "C" int BEATLOOM_MPG123_HOOK(mpg123_open_handle)(mpg123_handle* handle, void* source) {
  const auto real = RealOpenHandle();
  if (!real) return MPG123_ERR;
  const int status = real(handle, source);
  if (status != MPG123_OK) return status;
  mpg123_frameinfo2 info{};
  if (mpg123_info2(handle, &info) == MPG123_OK && info.vbr != MPG123_CBR)
    beatloom::tMpegStatedFrames = static_cast<std::uint64_t>(std::max<off_t>(0, mpg123_length(handle)));
  mpg123_param2(handle, MPG123_REMOVE_FLAGS, MPG123_NO_FRANKENSTEIN, 0.0);
  mpg123_scan(handle);
  return status;
}
