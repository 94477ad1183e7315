#pragma once

#include <cstdint>
#include <string>

namespace beatloom {

// 7 significant digits, trailing zeros dropped but the point kept: 120 gives "120.",
// 60.1363636 gives "60.13636". Exponent notation below 0.1 and from 10 000 000 on.
std::string FormatMaxTempo(double bpm);
// The line drawn once the beat is read: the text above with the literal appended at once.
std::string MaxTempoLine(double bpm);
// Minutes and seconds of the projected output: "0:05", "1:23".
std::string ProjectedTimeText(double totalSeconds);
std::string ResultText(bool twoFiles);
// "N samples clipped; lower the maximum amplitude."
std::string ClippedText(std::uint64_t clipped);
// The file's own name up to its first ".", then "2.wav", in the same folder: out/take.wav gives
// out/take2.wav.
std::string DefaultSecondName(const std::string& outputName);

}  // namespace beatloom
