#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/output_format.h"
#include "io/sndfile_io.h"
#include "io/stream.h"

namespace beatloom {

// What an encoded output holds: its format, the width of its samples, its layout.
struct SoundLayout {
  const OutputFormat* format = nullptr;
  SampleWidth width = SampleWidth::Pcm16;
  bool rf64 = false;  // a WAV output written as RF64
  int channels = 1;
  std::uint32_t sampleRate = 0;
};

// Writes frames through libsndfile into one of our streams, which it may seek in to finish its
// header: an output file, so that its temporary file, replacement and cleanup hold as for WAV.
// Samples go in interleaved, as whole numbers at full scale 2^31 (libsndfile's int) or as
// doubles at full scale 1. Every narrowing to a PCM width rounds half away from zero and clips,
// never wraps; a lossy encoder sees non-finite values as 0 and the rest clipped to full scale;
// float outputs keep the values as they are.
class SoundWriter {
 public:
  // Throws FileError naming the stream's file with libsndfile's reason (a rate or channel count
  // the format cannot hold).
  SoundWriter(Stream& file, const SoundLayout& layout, std::optional<double> quality);
  ~SoundWriter();
  SoundWriter(const SoundWriter&) = delete;
  SoundWriter& operator=(const SoundWriter&) = delete;

  void Write(std::span<const int> samples);
  void Write(std::span<const double> samples);
  // Whole frames of little-endian samples of the output's own encoding, as they are.
  void Write(std::span<const std::byte> frames);
  // Finishes the encoding and the header; throws FileError when a write failed, or when no frame
  // was written to a format whose readers refuse a file of none.
  void Close();

 private:
  void Check(sf_count_t written, std::size_t samples);
  void FinishEmpty();

  std::unique_ptr<Stream> buffered_;  // over the file: libsndfile writes a few kilobytes per call
  SndfileIo io_;
  SNDFILE* file_ = nullptr;
  SoundLayout layout_;
  int channels_;
  int bits_ = 0;  // of a PCM output's samples; 0 for a float or lossy one
  bool lossy_ = false;
  bool plainFloat_ = false;  // a float WAV or RF64, whose header is finished at Close()
  bool au_ = false;          // an AU file, whose header too
  std::vector<int> narrowed_;
  std::vector<double> clipped_;
  std::uint64_t frames_ = 0;  // frames written, or bytes for raw writes: whether any were
};

// libsndfile's major format and subtype for a layout.
int SndfileFormat(const SoundLayout& layout);

// Throws the FileError that writing `layout` to the file `name` would meet: a channel count or
// rate that the format cannot hold, or that its encoder does not take. A dry run checks it
// as the run does.
void CheckWritable(const std::string& name, const SoundLayout& layout);

}  // namespace beatloom
