#include "read/played_frames.h"

#include <algorithm>
#include <cstring>

#include "io/output_format.h"
#include "wav/wav_header.h"

namespace beatloom {
namespace {

// The form of the file's own samples, where they are finer than 16 bits.
PlayedSamples OwnSamples(int encoding) {
  switch (WidthOfEncoding(encoding)) {
    case SampleWidth::Pcm24:
    case SampleWidth::Pcm32: return PlayedSamples::Int32;
    case SampleWidth::Float:
    case SampleWidth::Double: return PlayedSamples::Float;
    case SampleWidth::Pcm16: break;
  }
  return PlayedSamples::Int16;
}

SampleWidth WidthFor(PlayedSamples samples) {
  if (samples == PlayedSamples::Int32) return SampleWidth::Pcm32;
  if (samples == PlayedSamples::Float) return SampleWidth::Float;
  return SampleWidth::Pcm16;
}

std::size_t BytesOf(PlayedSamples samples) { return samples == PlayedSamples::Int16 ? 2 : 4; }

}  // namespace

PlayedFrames::PlayedFrames(std::shared_ptr<FileSystem> files, const std::string& name, std::uint64_t first)
    : files_(std::move(files)), name_(name), sound_(OpenSoundToPlay(*files_, name, true)) {
  HeaderBlock header{};
  sound_.stream->Seek(0);
  sound_.stream->ReadFull(header);
  channels_ = std::max<int>(ChannelByte(header), 1);
  rate_ = static_cast<int>(SampleRateOf(header));
  frames_ = (sound_.stream->Size() - WavHeader::kSize) / (2 * static_cast<std::uint64_t>(channels_));
  first_ = std::min(first, frames_);
  at_ = first_;
}

std::vector<PlayForm> PlayedFrames::Forms() const {
  std::vector<int> counts{channels_};
  if (channels_ > 2) counts.push_back(2);
  std::vector<PlayedSamples> samples{OwnSamples(sound_.encoding)};
  if (samples[0] != PlayedSamples::Int16) samples.push_back(PlayedSamples::Int16);
  std::vector<PlayForm> forms;
  for (int count : counts)
    for (PlayedSamples form : samples) forms.push_back({form, count});
  return forms;
}

bool PlayedFrames::Choose(const std::function<bool(const PlayForm&)>& takes) {
  for (const PlayForm& form : Forms()) {
    if (!takes(form)) continue;
    source_ = OpenFrames(*files_, name_, sound_, WidthFor(form.samples), first_);
    form_ = form;
    return true;
  }
  return false;
}

std::size_t PlayedFrames::FrameBytes() const {
  return BytesOf(form_.samples) * static_cast<std::size_t>(form_.channels);
}

// Up to `frames` frames read in the file's channels, the first of each written in the form
// chosen; gives the frames written.
template <typename Out, typename In, typename Convert>
std::size_t PlayedFrames::Give(std::byte* into, std::size_t frames, std::vector<In>& block, Convert convert) {
  const auto in = static_cast<std::size_t>(channels_);
  const auto out = static_cast<std::size_t>(form_.channels);
  block.resize(frames * in);
  const std::size_t got = source_->Read(std::span(block)) / in;
  for (std::size_t frame = 0; frame < got; ++frame)
    for (std::size_t channel = 0; channel < out; ++channel) {
      const Out value = convert(block[frame * in + channel]);
      std::memcpy(into + (frame * out + channel) * sizeof(Out), &value, sizeof(Out));
    }
  return got;
}

std::size_t PlayedFrames::Read(std::span<std::byte> into) {
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(Left(), into.size() / FrameBytes()));
  if (wanted == 0) return 0;
  std::size_t got = 0;
  try {
    switch (form_.samples) {
      case PlayedSamples::Int32:
        got = Give<std::int32_t>(into.data(), wanted, ints_, [](int v) { return std::int32_t{v}; });
        break;
      case PlayedSamples::Float:
        got = Give<float>(into.data(), wanted, doubles_, [](double v) { return static_cast<float>(v); });
        break;
      case PlayedSamples::Int16:
        // The reader gives the 16-bit values at full scale 2^31.
        got = Give<std::int16_t>(into.data(), wanted, ints_, [](int v) { return static_cast<std::int16_t>(v >> 16); });
        break;
    }
  } catch (const FileError&) {
    frames_ = at_;
    throw;
  }
  at_ += got;
  // A decoder may end before the length its header told.
  if (got < wanted) frames_ = at_;
  return got * FrameBytes();
}

}  // namespace beatloom
