#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace beatloom {

// The sample encodings an output can take, narrowest first: a join takes the widest of its inputs.
enum class SampleWidth { Pcm16, Pcm24, Pcm32, Float, Double };

// A format an output can be written in, as its name's extension or --format names it.
struct OutputFormat {
  std::string_view name;  // as --format takes it
  std::array<std::string_view, 2> extensions;  // the first is the one offered; "" for none
  std::string_view words;  // "FLAC", as the save dialog's filter names it
  int container;  // libsndfile's major format
  // libsndfile's subtype for each SampleWidth, 0 where the format cannot hold it. A lossy format
  // takes every width into its one encoding.
  std::array<int, 5> encodings;
  bool lossy;
  // Whether the container's size fields are 32 bits, so that it cannot hold 4 GiB.
  bool sizes32;

  bool Holds(SampleWidth width) const { return encodings[static_cast<std::size_t>(width)] != 0; }
  // The widest width it holds that is not wider than `width`, else the narrowest it holds.
  SampleWidth Nearest(SampleWidth width) const;
  bool IsWav() const { return name == "wav"; }
};

// Every format written, WAV first.
std::span<const OutputFormat> OutputFormats();
// The format --format names, or nullptr.
const OutputFormat* FormatNamed(std::string_view name);
// The format of an output's name: its extension, compared without case; a name with none is
// WAV. nullptr for an extension that names no format written.
const OutputFormat* FormatOfName(const std::string& fileName);
// ".wav, .flac, ..." for the notices.
std::string WrittenExtensions();

// How the user asked for outputs to be written.
struct OutputChoice {
  std::string format;  // a format's name; empty: the output's extension decides
  std::optional<SampleWidth> bits;  // the output's encoding; absent: the input's
  std::optional<double> quality;  // libsndfile's 0..1: VBR quality, or FLAC's compression level
  bool rf64 = true;  // a WAV output past 4 GiB is RF64; false refuses it
  std::optional<std::uint32_t> rate;  // the output's rate, its frames resampled; absent: the input's
  bool resample = false;  // a join resamples each input of another rate to the first one's
};

// The format an output of `fileName` is written in. Throws FileError naming the file and the
// formats written when its extension names none of them.
const OutputFormat& ChooseFormat(const std::string& fileName, const OutputChoice& choice);

// The width names --bits takes: "16", "24", "32", "float".
std::optional<SampleWidth> WidthNamed(std::string_view name);
// libsndfile's subtype read as a width: 8-bit PCM and every compressed encoding read as 16 bits,
// but ALAC of 20, 24 and 32 bits and 24-bit DWVW, which keep their widths.
SampleWidth WidthOfEncoding(int encoding);
// Bytes per sample of a width in a PCM container.
std::uint64_t BytesPerSample(SampleWidth width);

}  // namespace beatloom
