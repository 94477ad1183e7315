/*
 * Checks the conversions between the text of a form field and its number, and the messages that
 * state a range. The two parse tests run tables in which empty braces mean that the text is
 * refused.
 */
#include "host/exchange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace beatloom {
namespace {

TEST(ParseInteger, AcceptsBlanksSignAndDigitsOnly) {
  // Blanks may surround the number but not split it. A signed zero is refused though "0" passes,
  // and 2147483648, one past the 32-bit range, is refused rather than wrapped.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"42", 42},     {" 42 ", 42},    {"\t-7", -7},   {"+5", 5},    {"0", 0},
      {"  0  ", 0},   {"007", 7},      {"12a", {}},    {"-0", {}},   {"+0", {}},
      {"", {}},       {"   ", {}},     {"-", {}},      {"4 2", {}},  {"1.5", {}},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", {}}, {"99999999999", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInteger(text), expected) << '"' << text << '"';
}

TEST(ParseReal, AcceptsADecimalRealBetweenBlanks) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1e3", 1000.0},  {" 0.5 ", 0.5},  {".5", 0.5},    {"-2.25", -2.25}, {"0", 0.0},
      {"0.0", 0.0},     {"5.", 5.0},     {"1E-2", 0.01}, {"-0", {}},       {"-0.0", {}},
      {".0", {}},       {"", {}},        {"abc", {}},    {"1e", {}},       {"0x10", {}},
      {"inf", {}},      {"nan", {}},     {"1e999", {}},  {"3,5", {}},      {"12a", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseReal(text), expected) << '"' << text << '"';
}

TEST(FormatReal, ShowsSixOrFifteenSignificantDigits) {
  EXPECT_EQ(FormatReal(30.000000447034836, 15), "30.0000004470348");
  EXPECT_EQ(FormatReal(60.00000089406967, 15), "60.0000008940697");
  // 32767 / 16384 is 1.99993896..., which six significant digits round to 1.99994, so the text no
  // longer holds the exact value.
  EXPECT_EQ(FormatReal(static_cast<float>(32767.0 / 16384), 6), "1.99994");
  EXPECT_EQ(FormatReal(0.1f, 6), "0.1");
  EXPECT_EQ(FormatReal(1000000.0f, 6), "1e+06");
  EXPECT_EQ(FormatReal(120.0, 15), "120");
}

TEST(RangeMessages, ShowTheBoundsAsTheFieldIsShown) {
  EXPECT_EQ(IntegerRangeMessage(10, 2147483647), "Please enter an integer between 10 and 2147483647.");
  EXPECT_EQ(RealRangeMessage(0, 1000000, 6), "Please enter a number between 0 and 1e+06.");
}

}  // namespace
}  // namespace beatloom
