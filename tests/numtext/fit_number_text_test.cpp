// Fitting number texts into the stack line and the big-digit field.
#include <gtest/gtest.h>

#include <string>

#include "numtext/fit_number_text.h"

namespace velmor {
namespace {

struct FitCase {
  const char* text;
  int width;
  bool exact;
  const char* fitted;
};

TEST(FitNumberText, ShortensTextsToTheirField) {
  const FitCase cases[] = {
      // The exponent slides left over the last mantissa digits.
      {"1.234567890123e+006", 16, true, "1.234567890e+006"},
      {"1.234567890123e+006", 11, false, "1.23456e+006"},
      {"-1.23456789012345678901e+308", 16, true, "-1.23456789e+308"},
      {"-1.23456789012345678901e+308", 11, false, "-1.2345e+308"},
      {"1.2e+006", 16, true, "1.2e+006"},
      {"1.2345678901e+06", 16, true, "1.2345678901e+06"},
      {"1.23456789012e+06", 16, true, "1.2345678901e+06"},
      {"1.23456e+006", 11, false, "1.23456e+006"},  // field plus one is allowed
      {"1.234567e+006", 11, false, "1.23456e+006"},
      // Without an exponent: cut at the field when a point lies inside it, else overflow.
      {"1010101010101010", 16, true, "too large"},
      {"101010101010101", 16, true, "101010101010101"},
      {"10101010101010101", 16, true, "too large"},
      {"1234567.12345678", 16, true, "1234567.12345678"},
      {"12345678.12345678", 16, true, "12345678.1234567"},
      {" 1234567890", 11, false, "---"},
      {" 123456789.5", 11, false, " 123456789."},
      {"123456789012.5", 11, false, "---"},  // the point lies past the field
      {".12345678901", 11, false, "---"},    // a point in the first column does not count
      {"e1234567890", 11, false, "---"},     // nor does an "e" there
      // Short texts, hexadecimal texts with the digit e, and the words stay.
      {"deadbeef", 11, false, "deadbeef"},
      {"fffffffe", 16, true, "fffffffe"},
      {"-inf", 11, false, "-inf"},
      {"nans", 16, true, "nans"},
  };
  for (const FitCase& c : cases) {
    std::string text = c.text;
    fit_number_text(text, c.width, c.exact ? "too large" : "---", c.exact);
    EXPECT_EQ(text, c.fitted) << c.text << " in " << c.width;
  }
}

TEST(FitNumberText, DegenerateFieldsGiveTheOverflowText) {
  // When no mantissa digit could stay before the exponent, or the field has no room at all.
  const FitCase cases[] = {
      {"1.5e+003", 3, true, "#"}, {"1.5e+003", 0, false, "#"}, {"1.5e+003", -7, true, "#"},
      {"123", 0, true, "#"},      {"", 0, true, "#"},          {"12.5", -1, false, "#"},
  };
  for (const FitCase& c : cases) {
    std::string text = c.text;
    fit_number_text(text, c.width, "#", c.exact);
    EXPECT_EQ(text, c.fitted) << c.text << " in " << c.width;
  }
}

}  // namespace
}  // namespace velmor
