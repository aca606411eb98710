// Number formatting: the texts of every format, the 32-bit refusal and out-of-range arguments.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numtext/format_number.h"
#include "numtext/number_format.h"

namespace velmor {
namespace {

struct FormatCase {
  double value;
  int places;
  const char* text;
};

// Runs each row through format_number under one format code and also checks the refusal flag. Use
// it only for values the format accepts, since a refused one fails here even when its text
// matches.
void expect_texts(int number_format, const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    // Starts as true so that the check below passes only if format_number itself writes false; a
    // flag left untouched would fail.
    bool refused = true;
    EXPECT_EQ(format_number(c.value, c.places, number_format, &refused), c.text)
        << "value " << c.value << " places " << c.places << " format " << number_format;
    EXPECT_FALSE(refused) << c.text;
  }
}

// Decimals are used from a threshold up to, but not including, 1000000; outside that range the
// places count becomes significant digits. With 4 places the threshold is 0.0001, so 0.0001 prints
// as decimals and 0.00009999 as 9.999e-005. With 2 places 1234567 keeps two digits, 1.2e+006, and
// with 0 places 0.5 takes general notation because it lies below 1.
TEST(FormatNumber, FixedPointChoosesDecimalsOrGeneral) {
  expect_texts(FixedPoint,
               {
                   {0.0, 4, "0"},  // zero is below every threshold, so it takes general notation
                   {3.14159265, 4, "3.1416"},
                   {-3.14159265, 4, "-3.1416"},
                   {0.00001234, 4, "1.234e-005"},
                   {1000000.0, 4, "1e+006"},
                   {999999.4, 0, "999999"},
                   {123.456, 2, "123.46"},
                   {123.456, 4, "123.4560"},
                   {1234567.0, 2, "1.2e+006"},
                   {1234567.0, 4, "1.235e+006"},
                   {0.5, 0, "0.5"},
                   {0.001, 2, "0.001"},
                   {0.0001, 4, "0.0001"},  // exactly at the threshold keeps decimals
                   {0.00009999, 4, "9.999e-005"},
                   {0.000003, 6, "0.000003"},
                   {3.7e-7, 7, "0.0000004"},
                   {5e-8, 7, "5e-008"},
                   {1.2345678901234567e-7, 20, "0.00000012345678901235"},
                   {1e100, 4, "1e+100"},
                   {1e-300, 4, "1e-300"},  // a three-digit exponent stays three digits
                   {-1.5e-12, 3, "-1.5e-012"},
               });
}

// General notation drops trailing zeros and switches to an exponent when the decimal exponent
// reaches the digit count: 100 with 3 digits has exponent 2 and stays 100, while 1500 has exponent
// 3 and becomes 1.5e+003. At the small end 0.0001 is still written out and 0.00001 is not.
TEST(FormatNumber, FixedPrecisionUsesSignificantDigits) {
  expect_texts(FixedPrecision, {
                                   {2.0 / 3.0, 3, "0.667"},
                                   {1500.0, 3, "1.5e+003"},
                                   {100.0, 3, "100"},
                                   {123456.0, 6, "123456"},
                                   {1234567.0, 6, "1.23457e+006"},
                                   {0.0001, 3, "0.0001"},
                                   {0.00001, 3, "1e-005"},
                                   {3.7, 0, "4"},  // no places counts as one significant digit
                                   {37.0, 0, "4e+001"},
                                   {0.5, 20, "0.5"},
                                   {-0.000123456, 3, "-0.000123"},
                                   {0.0, 4, "0"},
                               });
}

// Here places count decimals after the point, and zeros are kept, as 0.00e+000 shows. With 0
// places, 1500 is a tie between 1e+003 and 2e+003 and goes to the even digit, 2.
TEST(FormatNumber, ScientificAndEngineeringAreTheSame) {
  const std::vector<FormatCase> cases = {
      {1500.0, 2, "1.50e+003"},  {-0.000123456, 4, "-1.2346e-004"},
      {1500.0, 0, "2e+003"},     {0.0, 2, "0.00e+000"},
      {1e-300, 2, "1.00e-300"},  {1.7976931348623157e308, 3, "1.798e+308"},
      {123456.0, 1, "1.2e+005"},
  };
  expect_texts(Scientific, cases);
  expect_texts(Engineering, cases);
}

double with_bits(std::uint64_t pattern) { return std::bit_cast<double>(pattern); }

TEST(FormatNumber, NonFiniteValuesInEveryDecimalFormat) {
  struct Case {
    double value;
    const char* text;
  };
  // The quiet bit is the top fraction bit: the patterns with 7FF8 have it set and read nan, those
  // with 7FF4 have it clear and read nans. The sign bit adds the minus, for NaN as well as for
  // infinity.
  const Case cases[] = {
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {with_bits(0x7FF8000000000000), "nan"},
      {with_bits(0xFFF8000000000000), "-nan"},
      {with_bits(0x7FF4000000000000), "nans"},
      {with_bits(0x7FF0000000000001), "nans"},
      {with_bits(0xFFF4000000000000), "-nans"},
  };
  for (int number_format : {FixedPoint, FixedPrecision, Scientific, Engineering}) {
    for (const Case& c : cases) {
      for (int places : {0, 4, 20}) {
        EXPECT_EQ(format_number(c.value, places, number_format), c.text)
            << "format " << number_format << " places " << places;
      }
    }
  }
}

TEST(FormatNumber, IntegerFormatsShowTheTwosComplementPattern) {
  // Fractions are cut toward zero before the 32-bit pattern is taken, so -0.5 gives 0 and -2.9
  // gives -2, which is fffffffe. Values above 2147483647 keep their unsigned pattern.
  const std::vector<FormatCase> hex = {
      {255.0, 4, "ff"},
      {2.9, 4, "2"},
      {0.0, 4, "0"},
      {-0.5, 4, "0"},
      {4294967289.0, 4, "fffffff9"},
      {4294967289.9, 4, "fffffff9"},
      {-1.0, 4, "ffffffff"},
      {-2.9, 4, "fffffffe"},
      {3000000000.0, 4, "b2d05e00"},
      {2147483647.0, 4, "7fffffff"},
      {-2147483648.0, 4, "80000000"},
      {255.0, 20, "ff"},  // places are ignored
  };
  expect_texts(Hexadecimal, hex);
  expect_texts(Octal, {{8.0, 4, "10"}, {511.0, 0, "777"}, {-1.0, 4, "37777777777"}, {0.0, 4, "0"}});
  // The c_str() pointers stay valid because the temporary strings live until the end of this whole
  // call expression. Moved into a named vector like hex above, they would dangle before the check
  // ran.
  expect_texts(Binary, {
                           {5.0, 4, "101"},
                           {0.0, 4, "0"},
                           {4294967289.0, 4, std::string(29, '1').append("001").c_str()},
                           {-2147483648.0, 4, std::string("1").append(31, '0').c_str()},
                       });
}

TEST(FormatNumber, IntegerFormatsRefuseTheTopPatternsAndNaN) {
  // The accepted range ends below 4294967290, which is 2^32 - 6, not at 2^32; 4294967289.9 in the
  // test above still passes. Positive infinity is refused here, negative infinity is not.
  const double refused[] = {
      4294967290.0,
      4294967295.0,
      4294967296.0,
      1e300,
      std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
      with_bits(0xFFF8000000000000),
  };
  for (int number_format : {Hexadecimal, Octal, Binary}) {
    for (double value : refused) {
      bool too_long = false;
      // A refusal returns the same text as a real zero, so only the flag tells the two apart.
      EXPECT_EQ(format_number(value, 4, number_format, &too_long), "0") << value;
      EXPECT_TRUE(too_long) << value << " format " << number_format;
    }
  }
  // Decimal formats never refuse.
  bool too_long = true;
  EXPECT_EQ(format_number(4294967290.0, 0, FixedPrecision, &too_long), "4e+009");
  EXPECT_FALSE(too_long);
}

TEST(FormatNumber, FarNegativeValuesStayAtTheLowestInteger) {
  // The low end saturates at -2147483648, pattern 80000000, and does not count as a refusal. If it
  // wrapped instead, -2147483649 would give 7fffffff.
  for (double value :
       {-2147483649.0, -3000000000.0, -1e300, -std::numeric_limits<double>::infinity()}) {
    bool too_long = true;
    EXPECT_EQ(format_number(value, 4, Hexadecimal, &too_long), "80000000") << value;
    EXPECT_FALSE(too_long);
    EXPECT_EQ(format_number(value, 4, Octal), "20000000000") << value;
  }
}

TEST(FormatNumber, PlacesOutsideTheRangeAreClamped) {
  // Negative places give no decimals; more than 20 give 20. The fixed-point threshold for
  // such counts is the one for 7 and more.
  EXPECT_EQ(format_number(3.14159, -3, FixedPoint), "3");
  // With 0 places this value would print as 0.5, being below the threshold of 1. At -1 the
  // threshold is 0.0000001, so decimals are chosen, and rounding the tie to even with no decimals
  // gives 0.
  EXPECT_EQ(format_number(0.5, -1, FixedPoint), "0");
  EXPECT_EQ(format_number(1500.0, INT_MIN, Scientific), "2e+003");
  EXPECT_EQ(format_number(2.0 / 3.0, -2, FixedPrecision), "0.7");
  for (int number_format : {FixedPoint, FixedPrecision, Scientific, Engineering}) {
    for (int places : {21, 1000, INT_MAX}) {
      for (double value : {1.0 / 3.0, -123.456, 1e-200}) {
        EXPECT_EQ(format_number(value, places, number_format),
                  format_number(value, 20, number_format))
            << places;
      }
    }
  }
}

TEST(FormatNumber, UnknownFormatCodesShowAsFixedPoint) {
  for (int number_format : {0, -1, 8, 32767, INT_MIN}) {
    for (double value :
         {3.14159265, 0.00001234, 1234567.0, -2.5, std::numeric_limits<double>::infinity()}) {
      for (int places : {0, 4, 20}) {
        bool too_long = true;
        EXPECT_EQ(format_number(value, places, number_format, &too_long),
                  format_number(value, places, FixedPoint))
            << number_format;
        EXPECT_FALSE(too_long);
      }
    }
  }
}

TEST(FormatNumber, TextsStayWithin32Characters) {
  const double extremes[] = {
      DBL_MAX,
      DBL_MIN,
      std::numeric_limits<double>::denorm_min(),
      999999.99999999988,
      0.000099999999999999991,
      1.2345678901234567e-7,
      123456.78901234567,
      1e-5,
      2147483648.0,
      4294967289.0,
  };
  // Relies on the format codes being consecutive integers from FixedPoint to Binary; a code
  // outside that run would not be swept.
  for (int number_format = FixedPoint; number_format <= Binary; ++number_format) {
    for (int places = 0; places <= 20; ++places) {
      for (double magnitude : extremes) {
        for (double value : {magnitude, -magnitude}) {
          const std::string text = format_number(value, places, number_format);
          // Binary sets the limit: 2147483648 is a one and 31 zeros, exactly 32 characters, with
          // no room for a sign or prefix.
          EXPECT_LE(text.size(), 32u) << text;
          EXPECT_NE(text.front(), '+') << text;
          EXPECT_NE(text.front(), ' ') << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmor
