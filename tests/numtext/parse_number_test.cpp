// Number parsing: the integer register, decimal texts and the round trip of X's text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "numtext/format_number.h"
#include "numtext/number_format.h"
#include "numtext/parse_number.h"

namespace velmor {
namespace {

// Comparing bit patterns instead of doubles tells -0 from 0 and lets a NaN equal itself, which ==
// cannot do.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct ParseCase {
  std::string text;
  double value;
};

// The integer formats behave as a 32-bit register: each character shifts it left by one digit, and
// a valid digit is then added in. So 1g in hexadecimal is 1, then 16 with nothing added, and octal
// 78 is 7 shifted by three bits, 56. The result is read as signed, hence ffffffff as -1.
TEST(ParseNumber, IntegerFormatsShiftForEveryCharacter) {
  struct Case {
    const char* text;
    int number_format;
    double value;
  };
  const Case cases[] = {
      {"ff", Hexadecimal, 255},
      {" ff", Hexadecimal, 255},
      {"FF", Hexadecimal, 255},
      {"fffffffb", Hexadecimal, -5},
      {"ffffffff", Hexadecimal, -1},
      {"b2d05e00", Hexadecimal, -1294967296},
      {"80000000", Hexadecimal, -2147483648.0},
      {"7fffffff", Hexadecimal, 2147483647},
      {"123456789", Hexadecimal, 0x23456789},  // the ninth digit pushes the first out
      {"-5", Hexadecimal, 5},                  // a sign adds nothing
      {"g1", Hexadecimal, 1},
      {"1g", Hexadecimal, 16},  // a non-digit still shifts
      {"", Hexadecimal, 0},
      {" 777", Octal, 511},
      {"-777", Octal, 511},
      {"8", Octal, 0},
      {"78", Octal, 56},
      {"37777777777", Octal, -1},
      {" 101", Binary, 5},
      {"-101", Binary, 5},
      {"2", Binary, 0},
      {"12", Binary, 2},
      {"10000000000000000000000000000000", Binary, -2147483648.0},
      {"110000000000000000000000000000000", Binary, -2147483648.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bits(parse_number(c.text, c.number_format)), bits(c.value))
        << '"' << c.text << "\" format " << c.number_format;
  }
}

TEST(ParseNumber, DecimalTextsReadTheirLeadingNumber) {
  // An exponent without digits is dropped, and reading stops at the first character that does not
  // fit. A lone minus gives plus zero, while -0 and -1e-400 keep the sign; the bit comparison
  // below enforces the difference. The two 309-digit texts sit on either side of the overflow
  // limit: with leading digits ending in 157 the text reads as the largest double, with 159 as
  // infinity.
  const ParseCase cases[] = {
      {" 12.5e+05", 1250000},
      {" 12.5e+", 12.5},
      {" 12.5e", 12.5},
      {" 12.5e-", 12.5},
      {" 1.2.3", 1.2},
      {" ", 0},
      {"", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"+7", 7},
      {"-7.25", -7.25},
      {"  \t42", 42},
      {".5", 0.5},
      {"5.", 5},
      {"1E3", 1000},
      {"1e+3x", 1000},
      {"1.5e-3", 0.0015},
      {"-0", -0.0},
      {"12abc", 12},
      {"abc", 0},
      {"0x1p3", 0},  // no hexadecimal floats
      {"- 5", 0},    // nothing may stand between sign and digits
      {"0.00000012345678901235", 1.2345678901235e-7},
      {"17976931348623157" + std::string(292, '0'), 1.7976931348623157e308},  // 309 digits
      {"17976931348623159" + std::string(292, '0'), std::numeric_limits<double>::infinity()},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"0.0000001e99999999999999999999", std::numeric_limits<double>::infinity()},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"123456789e-99999999999999999999", 0},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
  };
  // Every code but the integer ones reads decimal text.
  for (int number_format : {1, 2, 3, 4, 0, 8, -1}) {
    for (const ParseCase& c : cases) {
      EXPECT_EQ(bits(parse_number(c.text, number_format)), bits(c.value))
          << '"' << c.text << "\" format " << number_format;
    }
  }
}

TEST(ParseNumber, WordsReadBackAsTheValuesTheyName) {
  const ParseCase cases[] = {
      {"inf", std::numeric_limits<double>::infinity()},
      {"+inf", std::numeric_limits<double>::infinity()},
      {"-inf", -std::numeric_limits<double>::infinity()},
      {" infinity", std::numeric_limits<double>::infinity()},
      {"nan", std::bit_cast<double>(std::uint64_t{0x7FF8000000000000})},
      {"-nan", std::bit_cast<double>(std::uint64_t{0xFFF8000000000000})},
      {"nans", std::bit_cast<double>(std::uint64_t{0x7FF4000000000000})},
      {"-nans", std::bit_cast<double>(std::uint64_t{0xFFF4000000000000})},
      {"INF", 0},  // only the words the formatter writes
      {"Nan", 0},
  };
  // The trailing s matters here: nans gives a different bit pattern from nan, although a decimal
  // text such as 12abc ignores what follows its number.
  for (const ParseCase& c : cases) {
    EXPECT_EQ(bits(parse_number(c.text, FixedPoint)), bits(c.value)) << c.text;
  }
  for (const char* word : {"inf", "-inf", "nan", "-nan", "nans", "-nans"}) {
    EXPECT_EQ(format_number(parse_number(word, Scientific), 20, Scientific), word);
  }
}

// The 20-place text that carries X between operations reads back to the very same value
// wherever it holds at least 17 significant digits; where fixed point keeps fewer (between
// 0.0000001 and 0.0001) the value moves by no more than half the 20th decimal.
TEST(ParseNumber, TwentyPlaceTextOfXRoundTrips) {
  // A fixed seed makes repeated runs with the same library draw the same values.
  std::mt19937_64 generator(20260101);
  // The exponents reach past both ends of the double range, so subnormals and signed zeros can
  // occur as well as ordinary values.
  std::uniform_int_distribution<int> exponent(-330, 310);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int i = 0; i < 20000; ++i) {
    double value = mantissa(generator) * std::pow(10.0, exponent(generator));
    if (i % 2 == 1) value = -value;
    // Exponents near 310 overflow to infinity, which the word test covers.
    if (!std::isfinite(value)) continue;
    for (int number_format : {FixedPoint, FixedPrecision, Scientific, Engineering}) {
      const std::string text = format_number(value, 20, number_format);
      const double back = parse_number(text, number_format);
      const double magnitude = std::fabs(value);
      // Fixed point with 20 places cuts after the 20th decimal. A value near 0.0000001 starts at
      // the 7th decimal and keeps only 14 digits, too few for an exact return; below that, general
      // notation gives 20 significant digits again.
      if (number_format == FixedPoint && magnitude >= 0.0000001 && magnitude < 0.0001) {
        // One spacing between neighbouring doubles is added to the half unit of the 20th decimal,
        // since reading the text back rounds to a double once more.
        const double ulp = std::nextafter(magnitude, 1.0) - magnitude;
        ASSERT_LE(std::fabs(back - value), 0.5e-20 + ulp) << text;
      } else {
        ASSERT_EQ(bits(back), bits(value)) << text;
      }
    }
  }
}

TEST(ParseNumber, IntegerTextsRoundTrip) {
  const double values[] = {0, 1, 255, -1, -5, 2147483647.0, -2147483648.0, 123456789, -987654321};
  for (int number_format : {Hexadecimal, Octal, Binary}) {
    for (double value : values) {
      EXPECT_EQ(parse_number(format_number(value, 20, number_format), number_format), value);
    }
    // Patterns with the top bit set come back as negative numbers.
    EXPECT_EQ(parse_number(format_number(3000000000.0, 20, number_format), number_format),
              3000000000.0 - 4294967296.0);
    // 4294967289 is the largest whole value the integer formats accept; its pattern fffffff9 is -7
    // as a signed number.
    EXPECT_EQ(parse_number(format_number(4294967289.0, 20, number_format), number_format), -7);
  }
}

}  // namespace
}  // namespace velmor
