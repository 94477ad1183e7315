#include "read/sound_output.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "wav/wav_header.h"

namespace beatloom {
namespace {

// Bytes the RIFF size counts besides the data: the canonical header's, and, with room to spare
// for a PEAK chunk, those of the header libsndfile writes for WAVE_FORMAT_EXTENSIBLE.
constexpr std::uint64_t kCanonicalOverhead = WavHeader::kSize - 8;
constexpr std::uint64_t kWidestOverhead = 120;

// The canonical bytes a command writes, kept in scratch and encoded into the target's output at
// Commit(). The target is made first: it is the one file asked about and reported.
class TranscodedOutput : public Forwarding<OutputFile, Stream> {
 public:
  // The base is set up before the members, so target->Name() is read while `target` still holds
  // the file; only then is it moved. The format is kept by reference and must outlive this object.
  TranscodedOutput(std::unique_ptr<OutputFile> target, FileSystem& files, const OutputFormat& format,
                   std::optional<double> quality)
      : Forwarding(files.CreateScratch(target->Name())), target_(std::move(target)), format_(format),
        quality_(quality) {}

  const std::string& Name() const override { return target_->Name(); }
  // Once committed, the size of the file encoded.
  std::uint64_t Size() override { return inner_ ? inner_->Size() : encodedSize_; }

  void Commit() override {
    HeaderBlock header{};
    inner_->Seek(0);
    inner_->ReadFull(header);
    const SoundLayout layout{&format_, SampleWidth::Pcm16, false, ChannelByte(header) == 2 ? 2 : 1,
                             SampleRateOf(header)};
    SoundWriter writer(*target_, layout, quality_);
    // Every whole frame written after the header, whatever its sizes say.
    const std::size_t frameValues = static_cast<std::size_t>(layout.channels);
    std::vector<std::int16_t> values(frameValues << 16);
    std::vector<int> samples(values.size());
    inner_->Seek(WavHeader::kSize);
    for (;;) {
      const std::size_t got = inner_->ReadFull(std::as_writable_bytes(std::span(values))) / 2;
      const std::size_t whole = got / frameValues * frameValues;
      std::transform(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(whole), samples.begin(),
                     [](std::int16_t v) { return static_cast<int>(static_cast<unsigned>(v) << 16); });
      writer.Write(std::span<const int>(samples).first(whole));
      if (got < values.size()) break;
    }
    writer.Close();
    encodedSize_ = target_->Size();
    target_->Commit();
    inner_.reset();
  }

 private:
  std::unique_ptr<OutputFile> target_;
  const OutputFormat& format_;
  std::optional<double> quality_;
  std::uint64_t encodedSize_ = 0;
};

}  // namespace

SoundLayout PlanOutput(const std::string& fileName, const OutputChoice& choice, SampleWidth inputWidth,
                       int channels, std::uint32_t sampleRate, std::uint64_t canonicalDataBytes) {
  const OutputFormat& format = ChooseFormat(fileName, choice);
  SoundLayout layout{&format, format.Nearest(choice.bits.value_or(inputWidth)), false, channels, sampleRate};
  if (choice.bits && !format.lossy && !format.Holds(*choice.bits))
    throw FileError("Cannot write", fileName, std::string(format.words) + " cannot hold the samples --bits asks for");
  // At 24 bits, 3,000,000,000 canonical bytes become 4,500,000,000, past what 32-bit sizes can
  // state.
  const std::uint64_t dataBytes = canonicalDataBytes / 2 * BytesPerSample(layout.width);
  // Asked while rf64 is still false, so the overhead is that of a plain RIFF header.
  const bool canonical = IsCanonical(layout);
  const std::uint64_t overhead = canonical ? kCanonicalOverhead : kWidestOverhead;
  if (format.sizes32 && dataBytes > kMaxRiffSize - overhead) {
    if (format.IsWav() && !choice.rf64) CheckRiffSize(fileName, dataBytes + overhead);
    if (!format.IsWav())
      throw FileError("Cannot write", fileName,
                      "the result would exceed the 4 GiB limit of an " + std::string(format.words) + " file");
    layout.rf64 = true;
  }
  return layout;
}

std::uint64_t StatedDataSize(const std::string& fileName, const OutputChoice& choice, std::uint64_t dataSize,
                             std::uint64_t dataStart) {
  const std::uint64_t most = kMaxRiffSize - (dataStart - 8);
  if (dataSize <= most) return dataSize;
  const OutputFormat& format = ChooseFormat(fileName, choice);
  if (format.IsWav()) CheckRiffSize(fileName, dataSize + dataStart - 8);
  if (format.sizes32)
    throw FileError("Cannot write", fileName,
                    "the result would exceed the 4 GiB limit of an " + std::string(format.words) + " file");
  return most;
}

bool IsCanonical(const SoundLayout& layout) {
  return layout.format->IsWav() && layout.width == SampleWidth::Pcm16 && !layout.rf64;
}

bool UsesDoubles(const SoundLayout& layout) {
  return layout.width == SampleWidth::Float || layout.width == SampleWidth::Double || layout.format->lossy;
}

std::string Rf64Notice(const std::string& fileName) {
  return "'" + fileName + "' holds more than 4 GiB: it is written as RF64, the WAV layout of 64-bit sizes.";
}

std::unique_ptr<OutputFile> CreateSoundOutput(FileSystem& files, const std::string& fileName,
                                              const OutputChoice& choice) {
  const OutputFormat& format = ChooseFormat(fileName, choice);
  if (format.IsWav()) return files.CreateOutput(fileName);
  return std::make_unique<TranscodedOutput>(files.CreateOutput(fileName), files, format, choice.quality);
}

}  // namespace beatloom
