/*
 * Converts between the text of edit controls and numbers, and words the messages for values out of
 * range. Both parsers trim blanks, then require the whole remaining text to be a number, and
 * return nothing otherwise. ParseReal reads in the C locale, so it takes the decimal point that
 * FormatReal writes whatever the user's settings are.
 */
#include "host/exchange.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace beatloom {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Length of the decimal real at the start of text, 0 if there is none.
std::size_t RealLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // A sign or a point with no digit, as in "-" or ".", is no number.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t exponentDigits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++exponentDigits;
    // An "e" without digits stays outside the length, so "1e" counts 1 of its 2 characters and
    // ParseReal refuses it.
    if (exponentDigits > 0) i = j;
  }
  return i;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing. The limit lets -2147483648
    // through; the same digits without a minus fail the range test below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  if (value == 0 && text.front() != '0') return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  // Matching the full length keeps out forms that strtod would take, such as "inf", "nan" and
  // "0x10".
  if (text.empty() || RealLength(text) != text.size()) return std::nullopt;
  std::string copy(text);
  // The edits hold C-locale numbers whatever the user's locale.
#ifdef _WIN32
  _locale_t c = _create_locale(LC_NUMERIC, "C");
  double value = _strtod_l(copy.c_str(), nullptr, c);
  _free_locale(c);
#else
  locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  double value = strtod_l(copy.c_str(), nullptr, c);
  freelocale(c);
#endif
  // Digits alone do not bound the size: "1e999" overflows to infinity.
  if (!std::isfinite(value)) return std::nullopt;
  // The first character decides, so ".0" and "+0" are refused while "0.0" passes.
  if (value == 0.0 && text.front() != '0') return std::nullopt;
  return value;
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string FormatReal(double value, int digits) {
  // to_chars is "%.*g" in the C locale, whatever locale the window program runs in.
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return std::string(buffer, end.ptr);
}

std::string IntegerRangeMessage(std::int64_t min, std::int64_t max) {
  return "Please enter an integer between " + FormatInteger(min) + " and " + FormatInteger(max) + ".";
}

std::string RealRangeMessage(double min, double max, int digits) {
  return "Please enter a number between " + FormatReal(min, digits) + " and " +
         FormatReal(max, digits) + ".";
}

}  // namespace beatloom
