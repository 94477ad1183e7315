#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "read/decoded_blocks.h"
#include "io/read_ahead_stream.h"
#include "io/stream.h"
#include "io/unnamed_file.h"
#include "wav/wav_header.h"

struct sf_private_tag;
struct SF_INFO;

namespace beatloom {

class SndfileIo;

// The most channels decoded: what the canonical header's channel byte holds.
inline constexpr int kMostChannels = 255;

// What a sound file holds, as libsndfile decodes it.
struct DecodedFormat {
  int container = 0;  // libsndfile's major format
  int encoding = 0;   // libsndfile's subtype
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint64_t frames = 0;  // the frames that decode
  // What the header announced, where the frames were counted and another number decode.
  std::optional<std::uint64_t> announcedFrames;
  // Whether the file stores its samples as plain interleaved little-endian values, so that its
  // stored bytes are the very samples of its encoding.
  bool plainLittleEndian = false;
  // Whether `frames` is the header's length, to be checked as the frames decode (Streamed).
  bool lengthUnchecked = false;
};

// A sound file of any layout and encoding that libsndfile reads, seen as its canonical
// equivalent: a 44-byte 16-bit PCM header, then its whole frames as 16-bit values. 16-bit PCM
// keeps its own samples; every other encoding is libsndfile's normalised float x stored as
// x * 32768 rounded half away from zero and clipped. Decodes a block at a time, so memory stays
// fixed whatever the file's length. Where the header's length is unknown or only an estimate
// (compressed encodings, FLAC, Ogg, MPEG), the frames are counted by decoding once before the
// sizes are set, past what a FLAC, Ogg or MPEG header states (see UnstateLength), through every
// stream of an Ogg file that holds several one after another. Where the data is read, that
// decoding is the only one: its first blocks are kept within a budget and the rest written to an
// unnamed temporary file in $TMPDIR (or /tmp), so that every pass reads the same values from
// memory, then that file. Where it is not, they are kept only when they all fit; such a file
// is never seeked: going back opens the decoder again from the start and going forward
// decodes, so that every pass sees the same values. A file whose encoding seeks keeps the blocks
// of its first reading, within the budget, when a second one follows.
//
// To be listened to, a file must start at once: then the header's length, where it tells one,
// is taken as it stands (reading ends early where fewer frames decode) and the decoder seeks,
// as near the very sample as its encoding allows.
enum class Decoding { EveryPassAlike, StartAtOnce };

// How often the data is read from the start: never where only the format and length are wanted,
// and then a compressed file's count keeps no copy (a reading decodes again). `Streamed`: once,
// from the start to the end in order, by a job that can start again; a FLAC, Ogg or MPEG file
// whose header states its length is then not counted first but decoded as it is read, each
// block checked against that length, and a reading that finds another number throws
// LengthMisstated before it ends. A file that states none is counted as for `Once`.
enum class Readings { None, Once, Twice, Streamed };

// The frames of a streamed file are not those its header stated: the job that read it starts
// again on the file opened to be read once, whose frames are counted first.
class LengthMisstated : public FileError {
 public:
  LengthMisstated(const std::string& name, std::uint64_t stated, bool more);
};

class DecodedStream : public ReadOnlyStream {
 public:
  // Throws FileError naming the source with libsndfile's reason when it cannot read it.
  explicit DecodedStream(std::unique_ptr<Stream> source, Decoding decoding = Decoding::EveryPassAlike,
                         Readings readings = Readings::Once, std::uint64_t keptBytes = DecodedBlocks::kBudgetBytes);
  ~DecodedStream() override;
  DecodedStream(const DecodedStream&) = delete;
  DecodedStream& operator=(const DecodedStream&) = delete;

  std::size_t Read(std::span<std::byte> into) override;
  void Seek(std::uint64_t offset) override { position_ = offset; }
  std::uint64_t Tell() override { return position_; }
  std::uint64_t Size() override { return size_; }
  const std::string& Name() const override { return source_->Name(); }

  const DecodedFormat& Format() const { return format_; }

 private:
  std::uint64_t FrameBytes() const { return static_cast<std::uint64_t>(format_.channels) * 2; }
  // Opens the decoder at the start of the source.
  SF_INFO Open();
  // Opens the decoder at the start of the `link`th stream of a chained Ogg file, or of the whole
  // source for any other file; a later stream must hold the first one's channels and rate.
  SF_INFO OpenLink(std::size_t link);
  // Decodes to the end, keeping or copying every block; gives the frames decoded.
  std::uint64_t CountFrames();
  // Appends samples_ to the decoded copy past the kept blocks.
  void Copy();
  // Decodes a block that holds `frame` into block_.
  void Decode(std::uint64_t frame);
  // Decodes the block where the decoder stands into block_.
  void DecodeNext();
  // Decodes the frames where the decoder stands, from one stream of a chained file to the next,
  // into samples_; gives the frames decoded, none at the end.
  std::size_t DecodeBlock();
  // Where a streamed file's decoding reaches its stated length or ends, throws LengthMisstated
  // unless the frames that decode are those it stated.
  void CheckLength();
  // Decodes up to `frames` frames into samples_; gives the frames decoded.
  std::size_t DecodeInto(std::size_t frames);

  std::unique_ptr<Stream> source_;
  ReadAheadStream* readAhead_ = nullptr;  // inside source_
  sf_private_tag* file_ = nullptr;
  DecodedFormat format_;
  // Whether libsndfile's sf_seek lands on the very sample: plain PCM, float and law encodings.
  bool seekable_ = false;
  std::uint64_t size_ = WavHeader::kSize;
  // 16-bit PCM as it is; 8-, 24- and 32-bit PCM and ALAC as whole numbers, which a float may
  // not hold; doubles as doubles; everything else as floats. Where the file can seek, 8-bit and
  // little-endian 24-bit PCM are read as the file's own bytes and turned into those same whole
  // numbers here.
  enum class Reading { Shorts, Ints, Doubles, Floats, Bytes24, Unsigned8, Signed8 } reading_ = Reading::Floats;
  HeaderBlock header_{};
  std::uint64_t position_ = 0;
  std::uint64_t decoderFrame_ = 0;  // where the decoder stands
  std::uint64_t blockFrame_ = 0;    // the first frame of block_
  std::span<const short> block_;    // decoded frames, interleaved: samples_ or a kept block
  std::vector<short> samples_;
  std::optional<DecodedBlocks> kept_;
  bool keeping_ = false;
  // The frames the count decoded past those kept, as 16-bit values, where the data is read.
  bool copying_ = false;
  std::unique_ptr<UnnamedFile> copy_;
  std::uint64_t copiedFrames_ = 0;
  // The frames a streamed file's last packet may hold past its stated length (Ogg's).
  std::uint64_t statedSlack_ = 0;
  std::vector<short> past_;  // what decodes past a streamed file's length, to be counted
  std::vector<int> ints_;
  std::vector<float> floats_;
  std::vector<double> doubles_;
  std::vector<unsigned char> bytes_;
  // Where each stream of a chained Ogg file begins in source_, and the one being decoded.
  std::vector<std::uint64_t> links_{0};
  std::size_t link_ = 0;
  std::unique_ptr<Stream> linkSource_;  // that stream's bytes, where there are more than one
  std::unique_ptr<SndfileIo> io_;       // libsndfile's view of source_ or linkSource_
};

// The 16-bit value for libsndfile's normalised float: round half away from zero of x * 32768,
// clipped to -32768 .. 32767; NaN is silence.
std::int16_t FloatToSample16(float x);
// The same for libsndfile's whole numbers, full scale at 2^31: x / 65536 rounded and clipped.
std::int16_t IntToSample16(std::int32_t x);

}  // namespace beatloom
