#include "io/output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

#include "io/stream.h"

namespace beatloom {
namespace {

// In the order of SampleWidth, whose values index this array in Holds().
constexpr std::array<int, 5> kEveryPcm{SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,
                                       SF_FORMAT_DOUBLE};
// Fills all five places, so that Holds() is true for every width of a lossy format.
constexpr std::array<int, 5> Lossy(int encoding) { return {encoding, encoding, encoding, encoding, encoding}; }

// WAV first: the format of a name with no extension, and the first filter of the save dialog.
constexpr std::array kFormats{
    OutputFormat{"wav", {".wav", ""}, "WAV", SF_FORMAT_WAVEX, kEveryPcm, false, true},
    OutputFormat{"flac", {".flac", ""}, "FLAC", SF_FORMAT_FLAC, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, 0, 0, 0}, false, false},
    OutputFormat{"aiff", {".aiff", ".aif"}, "AIFF", SF_FORMAT_AIFF, kEveryPcm, false, true},
    OutputFormat{"w64", {".w64", ""}, "Wave64", SF_FORMAT_W64, kEveryPcm, false, false},
    OutputFormat{"rf64", {".rf64", ""}, "RF64", SF_FORMAT_RF64, kEveryPcm, false, false},
    OutputFormat{"caf", {".caf", ""}, "CAF", SF_FORMAT_CAF, kEveryPcm, false, false},
    OutputFormat{"au", {".au", ""}, "AU", SF_FORMAT_AU, kEveryPcm, false, true},
    OutputFormat{"ogg", {".ogg", ".oga"}, "Ogg Vorbis", SF_FORMAT_OGG, Lossy(SF_FORMAT_VORBIS), true, false},
    OutputFormat{"opus", {".opus", ""}, "Opus", SF_FORMAT_OGG, Lossy(SF_FORMAT_OPUS), true, false},
    OutputFormat{"mp3", {".mp3", ""}, "MP3", SF_FORMAT_MPEG, Lossy(SF_FORMAT_MPEG_LAYER_III), true, false},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// From the last '.' of the name's own part (after its last '/'); "" for none, for a name that
// only begins with one (".beat") and for a name that ends with one.
std::string ExtensionOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = fileName.find_last_of('.');
  // In "a.b/song" the last dot, at 1, lies before the base at 4, so it belongs to the folder and
  // there is no extension.
  if (dot == std::string::npos || dot <= base || dot + 1 == fileName.size()) return "";
  return Lower(std::string_view(fileName).substr(dot));
}

}  // namespace

SampleWidth OutputFormat::Nearest(SampleWidth width) const {
  // Goes down from the wanted width first: FLAC asked for Float finds no Float and no Pcm32, and
  // settles on Pcm24. Only a format with nothing that narrow gets to the upward search.
  for (int w = static_cast<int>(width); w >= 0; --w)
    if (Holds(static_cast<SampleWidth>(w))) return static_cast<SampleWidth>(w);
  for (int w = static_cast<int>(width) + 1; w < static_cast<int>(encodings.size()); ++w)
    if (Holds(static_cast<SampleWidth>(w))) return static_cast<SampleWidth>(w);
  return SampleWidth::Pcm16;
}

std::span<const OutputFormat> OutputFormats() { return kFormats; }

// Only the argument is lowered, so the names in the table must be in lower case to be found.
const OutputFormat* FormatNamed(std::string_view name) {
  const std::string lower = Lower(name);
  for (const OutputFormat& format : kFormats)
    if (format.name == lower) return &format;
  return nullptr;
}

const OutputFormat* FormatOfName(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  // Relies on WAV being the first row. Returning here also keeps "" out of the search below, where
  // it would match the filler of unused extension places.
  if (extension.empty()) return &kFormats.front();
  for (const OutputFormat& format : kFormats)
    if (std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end())
      return &format;
  return nullptr;
}

std::string WrittenExtensions() {
  std::string list;
  for (const OutputFormat& format : kFormats)
    for (std::string_view extension : format.extensions)
      if (!extension.empty()) list += (list.empty() ? "" : ", ") + std::string(extension);
  return list;
}

// A format asked for by name wins over the extension, so "a.mp3" with "wav" is written as WAV. An
// unknown one throws even if the extension would have done.
const OutputFormat& ChooseFormat(const std::string& fileName, const OutputChoice& choice) {
  if (!choice.format.empty()) {
    if (const OutputFormat* named = FormatNamed(choice.format)) return *named;
    throw FileError("Cannot write", fileName, "'" + choice.format + "' names no format Beatloom writes (" +
                                                  WrittenExtensions() + ")");
  }
  if (const OutputFormat* format = FormatOfName(fileName)) return *format;
  throw FileError("Cannot write", fileName,
                  "its extension names no format Beatloom writes (" + WrittenExtensions() + ")");
}

// Matches exactly, case included; "double" is not accepted, so that width cannot be asked for by
// name.
std::optional<SampleWidth> WidthNamed(std::string_view name) {
  if (name == "16") return SampleWidth::Pcm16;
  if (name == "24") return SampleWidth::Pcm24;
  if (name == "32") return SampleWidth::Pcm32;
  if (name == "float") return SampleWidth::Float;
  return std::nullopt;
}

SampleWidth WidthOfEncoding(int encoding) {
  switch (encoding) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
    case SF_FORMAT_DWVW_24: return SampleWidth::Pcm24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32: return SampleWidth::Pcm32;
    case SF_FORMAT_FLOAT: return SampleWidth::Float;
    case SF_FORMAT_DOUBLE: return SampleWidth::Double;
    default: return SampleWidth::Pcm16;
  }
}

std::uint64_t BytesPerSample(SampleWidth width) {
  // Indexed by SampleWidth, so a change to the enum's order must be made here too.
  constexpr std::array<std::uint64_t, 5> kBytes{2, 3, 4, 4, 8};
  return kBytes[static_cast<std::size_t>(width)];
}

}  // namespace beatloom
