#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace beatloom {

inline constexpr std::string_view kEnterInteger = "Please enter an integer.";
inline constexpr std::string_view kEnterNumber = "Please enter a number.";

// Blanks, an optional sign, decimal digits, blanks. Zero only when the first non-blank
// character is "0", so "-0" and "" are refused.
std::optional<std::int32_t> ParseInteger(std::string_view text);
// Blanks, a decimal real ("1e3", "0.5", ".5"), blanks; zero as for integers.
std::optional<double> ParseReal(std::string_view text);

std::string FormatInteger(std::int64_t value);
// "%.*g": 6 significant digits for a single-precision field, 15 for a double.
std::string FormatReal(double value, int digits);

std::string IntegerRangeMessage(std::int64_t min, std::int64_t max);
std::string RealRangeMessage(double min, double max, int digits);

}  // namespace beatloom
