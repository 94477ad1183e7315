#include "rhythm/rhythm_texts.h"

#include <charconv>

#include "io/output_format.h"
#include "rhythm/truncate.h"

namespace beatloom {
namespace {

std::string Chars(double value, std::chars_format format, int precision) {
  // to_chars is locale-free, like the C locale's printf, also inside the window program.
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, end.ptr);
}

void DropTrailingZeros(std::string& digits) {
  auto point = digits.find('.');
  if (point == std::string::npos) return;
  digits.erase(digits.find_last_not_of('0') + 1);
}

}  // namespace

std::string FormatMaxTempo(double bpm) {
  std::string text = Chars(bpm, std::chars_format::general, 7);
  if (bpm >= 0.1 && text.find('e') == std::string::npos) {
    if (text.find('.') == std::string::npos) text += '.';
    return text;
  }
  text = Chars(bpm, std::chars_format::scientific, 6);
  auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  DropTrailingZeros(mantissa);
  return mantissa + text.substr(e);
}

std::string MaxTempoLine(double bpm) { return FormatMaxTempo(bpm) + "0 is maximum BPM without truncation."; }

std::string ProjectedTimeText(double totalSeconds) {
  const std::int64_t minutes = Trunc64(totalSeconds / 60);
  const std::int64_t seconds = Trunc64(totalSeconds) % 60;
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

std::string ResultText(bool twoFiles) { return twoFiles ? "Files created." : "File created."; }

std::string ClippedText(std::uint64_t clipped) {
  return std::to_string(clipped) + " samples clipped; lower the maximum amplitude.";
}

std::string DefaultSecondName(const std::string& outputName) {
  // The file's own name up to its first "."; its folder stays as it is, dots and all. The second
  // file is in the first one's format: its extension, as typed, where that is not WAV.
  const std::size_t ownName = outputName.rfind('/') + 1;  // 0 without a folder
  const OutputFormat* format = FormatOfName(outputName);
  const std::string extension = format && !format->IsWav() ? outputName.substr(outputName.rfind('.')) : ".wav";
  return outputName.substr(0, outputName.find('.', ownName)) + "2" + extension;
}

}  // namespace beatloom
