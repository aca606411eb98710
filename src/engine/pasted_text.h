// Text from outside and to the clipboard: a pasted number read exactly, X as the shortest text.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// The shortest decimal text that reads back as v, or v's digits in the integer formats.
std::string clipboard_text(double v, int number_format);

struct PastedNumber {
  enum Verdict { Number, NotANumber, TooLong };
  Verdict verdict = NotANumber;
  double value = 0;  // when Number
};

// A pasted text (blanks around it trimmed) as one number in the given format. Decimal formats:
// an optional sign, digits with at most one point, an optional exponent (or inf or nan), read
// correctly rounded however many digits it has. Integer formats: digits of the base (A to F
// too), read as the 32 bits a typed number gives; TooLong when the value needs more than 32.
PastedNumber read_pasted_number(std::string_view text, int number_format);

}  // namespace velmor
