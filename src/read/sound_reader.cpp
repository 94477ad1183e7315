#include "read/sound_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <string_view>

#include "read/decoded_stream.h"
#include "wav/wav_header.h"
#include "wav/wav_info.h"

namespace beatloom {
namespace {

// A canonical file whose data chunk is followed by another chunk: the stream ends with the data.
class DataLimitedStream : public ReadOnlyStream {
 public:
  // `end` is an offset from the start of the file, header included, and is where reading stops.
  DataLimitedStream(std::unique_ptr<Stream> file, std::uint64_t end) : file_(std::move(file)), end_(end) {}

  // With end_ at 1044 and the position at 1000, a request for 100 bytes is cut to 44; once those
  // are read, the next returns 0. The check comes first because end_ - at would wrap round after a
  // Seek past the end.
  std::size_t Read(std::span<std::byte> into) override {
    const std::uint64_t at = file_->Tell();
    if (at >= end_) return 0;
    return file_->Read(into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), end_ - at))));
  }
  void Seek(std::uint64_t offset) override { file_->Seek(offset); }
  std::uint64_t Tell() override { return file_->Tell(); }
  std::uint64_t Size() override { return std::min(file_->Size(), end_); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<Stream> file_;
  std::uint64_t end_;
};

struct Word {
  int code;
  std::string_view text;
};

constexpr std::array kContainers{
    Word{SF_FORMAT_WAV, "WAV"},     Word{SF_FORMAT_WAVEX, "WAV"},   Word{SF_FORMAT_RF64, "RF64"},
    Word{SF_FORMAT_W64, "W64"},     Word{SF_FORMAT_AIFF, "AIFF"},   Word{SF_FORMAT_CAF, "CAF"},
    Word{SF_FORMAT_AU, "AU"},       Word{SF_FORMAT_FLAC, "FLAC"},   Word{SF_FORMAT_OGG, "Ogg"},
    Word{SF_FORMAT_MPEG, "MPEG"},   Word{SF_FORMAT_RAW, "raw"},     Word{SF_FORMAT_VOC, "VOC"},
    Word{SF_FORMAT_IRCAM, "IRCAM"}, Word{SF_FORMAT_NIST, "NIST"},   Word{SF_FORMAT_SVX, "8SVX"},
    Word{SF_FORMAT_PAF, "PAF"},     Word{SF_FORMAT_MAT4, "MAT4"},   Word{SF_FORMAT_MAT5, "MAT5"},
    Word{SF_FORMAT_PVF, "PVF"},     Word{SF_FORMAT_XI, "XI"},       Word{SF_FORMAT_HTK, "HTK"},
    Word{SF_FORMAT_SDS, "SDS"},     Word{SF_FORMAT_AVR, "AVR"},     Word{SF_FORMAT_SD2, "SD2"},
    Word{SF_FORMAT_WVE, "WVE"},     Word{SF_FORMAT_MPC2K, "MPC2K"},
};

constexpr std::array kEncodings{
    Word{SF_FORMAT_PCM_S8, "8-bit PCM"},          Word{SF_FORMAT_PCM_U8, "8-bit PCM"},
    Word{SF_FORMAT_PCM_16, "16-bit PCM"},         Word{SF_FORMAT_PCM_24, "24-bit PCM"},
    Word{SF_FORMAT_PCM_32, "32-bit PCM"},         Word{SF_FORMAT_FLOAT, "32-bit float"},
    Word{SF_FORMAT_DOUBLE, "64-bit float"},       Word{SF_FORMAT_ULAW, "u-law"},
    Word{SF_FORMAT_ALAW, "A-law"},                Word{SF_FORMAT_IMA_ADPCM, "IMA ADPCM"},
    Word{SF_FORMAT_MS_ADPCM, "MS ADPCM"},         Word{SF_FORMAT_GSM610, "GSM 6.10"},
    Word{SF_FORMAT_VOX_ADPCM, "4-bit VOX ADPCM"}, Word{SF_FORMAT_NMS_ADPCM_16, "2-bit NMS ADPCM"},
    Word{SF_FORMAT_NMS_ADPCM_24, "3-bit NMS ADPCM"}, Word{SF_FORMAT_NMS_ADPCM_32, "4-bit NMS ADPCM"},
    Word{SF_FORMAT_G721_32, "4-bit G.721 ADPCM"}, Word{SF_FORMAT_G723_24, "3-bit G.723 ADPCM"},
    Word{SF_FORMAT_G723_40, "5-bit G.723 ADPCM"}, Word{SF_FORMAT_DWVW_12, "12-bit DWVW"},
    Word{SF_FORMAT_DWVW_16, "16-bit DWVW"},       Word{SF_FORMAT_DWVW_24, "24-bit DWVW"},
    Word{SF_FORMAT_DWVW_N, "DWVW"},               Word{SF_FORMAT_DPCM_8, "8-bit DPCM"},
    Word{SF_FORMAT_DPCM_16, "16-bit DPCM"},       Word{SF_FORMAT_ALAC_16, "16-bit ALAC"},
    Word{SF_FORMAT_ALAC_20, "20-bit ALAC"},       Word{SF_FORMAT_ALAC_24, "24-bit ALAC"},
    Word{SF_FORMAT_ALAC_32, "32-bit ALAC"},       Word{SF_FORMAT_VORBIS, "Vorbis"},
    Word{SF_FORMAT_OPUS, "Opus"},                 Word{SF_FORMAT_MPEG_LAYER_I, "MP1"},
    Word{SF_FORMAT_MPEG_LAYER_II, "MP2"},         Word{SF_FORMAT_MPEG_LAYER_III, "MP3"},
};

// Takes the first match. A code the table lacks gives "unknown" rather than an error, so a file is
// not refused merely because its format has no words here.
template <std::size_t N>
std::string WordFor(const std::array<Word, N>& words, int code) {
  for (const Word& word : words)
    if (word.code == code) return std::string(word.text);
  return "unknown";
}

// "WAV, 24-bit PCM"; FLAC is always lossless PCM, so its encoding is only its width.
std::string FormatWords(const DecodedFormat& format) {
  std::string encoding = WordFor(kEncodings, format.encoding);
  // "24-bit PCM" loses its last 4 characters, and the result reads "FLAC, 24-bit".
  if (format.container == SF_FORMAT_FLAC && encoding.ends_with(" PCM")) encoding.resize(encoding.size() - 4);
  return WordFor(kContainers, format.container) + ", " + encoding;
}

Readings ReadingsOf(bool readTwice) { return readTwice ? Readings::Twice : Readings::Once; }

// No reader opens a file made with a rate of 0, so no command takes one.
FileError NoRate(const std::string& name) { return FileError("Cannot read", name, "it has a sample rate of 0"); }

SoundFile Open(std::unique_ptr<Stream> file, const std::string& name, Decoding decoding, Readings readings,
               bool anyChannels = false) {
  HeaderBlock header{};
  file->Seek(0);
  const bool canonical = file->ReadFull(header) == header.size() && IsCanonical(header);
  file->Seek(0);
  if (canonical) {
    if (SampleRateOf(header) == 0) throw NoRate(name);
    const std::uint64_t stated = DataSizeOf(header);
    const std::uint64_t present = file->Size() - WavHeader::kSize;
    // A size of 0 runs to the end of the file, unless other chunks follow: then it is empty.
    const bool empty = stated == 0 && ChunksToTheEnd(*file, WavHeader::kSize);
    file->Seek(0);
    if ((stated > 0 && stated < present) || empty)
      file = std::make_unique<DataLimitedStream>(std::move(file), WavHeader::kSize + stated);
    return {std::move(file), SoundReading::Exact, "WAV, 16-bit PCM", std::nullopt};
  }

  auto decoded = std::make_unique<DecodedStream>(std::move(file), decoding, readings);
  const DecodedFormat& format = decoded->Format();
  if (format.channels < 1 || format.channels > kMostChannels || (!anyChannels && format.channels > 2))
    throw FileError("Cannot read", name,
                    "it has " + std::to_string(format.channels) + " channels; Beatloom reads mono and stereo files");
  if (format.sampleRate == 0) throw NoRate(name);
  std::string words = FormatWords(format);
  const auto announced = format.announcedFrames;
  const int encoding = format.encoding;
  const int container = format.container;
  const bool plainLittleEndian = format.plainLittleEndian;
  const bool lengthUnchecked = format.lengthUnchecked;
  return {std::move(decoded), SoundReading::Equivalent, std::move(words), announced, encoding, container,
          plainLittleEndian, lengthUnchecked};
}

}  // namespace

SoundFile OpenSound(FileSystem& files, const std::string& name, bool readTwice) {
  return Open(files.OpenRead(name), name, Decoding::EveryPassAlike, ReadingsOf(readTwice));
}

SoundFile OpenSoundToStream(FileSystem& files, const std::string& name) {
  return Open(files.OpenRead(name), name, Decoding::EveryPassAlike, Readings::Streamed);
}

SoundFile OpenSoundToCount(FileSystem& files, const std::string& name, bool anyChannels) {
  return Open(files.OpenRead(name), name, Decoding::EveryPassAlike, Readings::None, anyChannels);
}

std::pair<SoundFile, SoundFile> OpenSounds(FileSystem& files, const std::string& first, bool firstTwice,
                                           const std::string& second, bool secondTwice) {
  std::unique_ptr<Stream> firstFile = files.OpenRead(first);
  std::unique_ptr<Stream> secondFile;
  std::exception_ptr secondFailure;
  try {
    secondFile = files.OpenRead(second);
  } catch (const FileError&) {
    secondFailure = std::current_exception();
  }
  std::future<SoundFile> secondSound;
  if (secondFile)
    secondSound = std::async(std::launch::async, [&] {
      return Open(std::move(secondFile), second, Decoding::EveryPassAlike, ReadingsOf(secondTwice));
    });
  SoundFile firstSound = Open(std::move(firstFile), first, Decoding::EveryPassAlike, ReadingsOf(firstTwice));
  if (secondFailure) std::rethrow_exception(secondFailure);
  return {std::move(firstSound), secondSound.get()};
}

SoundFile OpenSoundToPlay(FileSystem& files, const std::string& name, bool anyChannels) {
  return Open(files.OpenRead(name), name, Decoding::StartAtOnce, Readings::Once, anyChannels);
}

SoundFile OpenSoundToDescribe(FileSystem& files, const std::string& name) {
  return Open(files.OpenRead(name), name, Decoding::EveryPassAlike, Readings::Once, true);
}

}  // namespace beatloom
