/*
 * Encodes samples through libsndfile into a Stream. The constructor settles the format and opens
 * the encoder, the Write calls pass interleaved samples, and Close finishes the file. Errors
 * raised by the stream are held in io_ while libsndfile runs and are rethrown after its calls
 * return.
 */
#include "audio/sound_writer.h"

#include <utility>

namespace beatloom {

int SndfileFormat(const SoundLayout& layout) {
  const int encoding = layout.format->encodings[static_cast<std::size_t>(layout.width)];
  if (layout.rf64) return SF_FORMAT_RF64 | encoding;
  // 16-bit WAV through libsndfile is its plain layout; wider samples are WAVE_FORMAT_EXTENSIBLE.
  if (layout.format->IsWav() && layout.width == SampleWidth::Pcm16) return SF_FORMAT_WAV | encoding;
  return layout.format->container | encoding;
}

SoundWriter::SoundWriter(Stream& file, const SoundLayout& layout, std::optional<double> quality)
    : io_(file), channels_(layout.channels) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(layout.sampleRate);
  info.channels = layout.channels;
  info.format = SndfileFormat(layout);
  if (!sf_format_check(&info))
    throw FileError("Cannot write", file.Name(),
                    std::string(layout.format->words) + " cannot hold " + std::to_string(layout.channels) +
                        " channels at " + std::to_string(layout.sampleRate) + " Hz");
  file_ = io_.Open(SFM_WRITE, info, "Cannot write");
  // Values beyond full scale are held at the limit instead of wrapping round when converted to
  // integers.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  if (quality) {
    double value = *quality;
    const int command = layout.format->lossy ? SFC_SET_VBR_ENCODING_QUALITY : SFC_SET_COMPRESSION_LEVEL;
    // Lossy encoders take a quality, 1 at its best; FLAC a compression level, 1 at its smallest.
    if (layout.format->lossy || layout.format->container == SF_FORMAT_FLAC)
      sf_command(file_, command, &value, sizeof value);
  }
}

// Reached with an open file only when Close was not called; the closing status is then dropped, so
// only Close reports a late failure.
SoundWriter::~SoundWriter() {
  if (file_) sf_close(file_);
}

void SoundWriter::Check(sf_count_t written, std::size_t samples) {
  // The stream's own error goes first, as it tells the cause better than the short count that
  // follows from it.
  io_.Rethrow();
  // libsndfile counts frames, not samples: 4096 samples in 2 channels must give 2048.
  if (written != static_cast<sf_count_t>(samples / static_cast<std::size_t>(channels_)))
    throw FileError("Cannot write", io_.stream_.Name(), SndfileReason(file_));
}

void SoundWriter::Write(std::span<const int> samples) {
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
  Check(sf_writef_int(file_, samples.data(), frames), samples.size());
}

void SoundWriter::Write(std::span<const double> samples) {
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
  Check(sf_writef_double(file_, samples.data(), frames), samples.size());
}

void SoundWriter::Close() {
  // The member is cleared before anything can throw, so the destructor cannot close the handle
  // twice. With the handle gone, the reason below comes from the status alone.
  const int status = sf_close(std::exchange(file_, nullptr));
  io_.Rethrow();
  if (status != 0) throw FileError("Cannot write", io_.stream_.Name(), sf_error_number(status));
}

}  // namespace beatloom
