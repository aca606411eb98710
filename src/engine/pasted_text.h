// Text from outside and to the clipboard: a pasted number read exactly, X as the shortest text.
#pragma once
#include <string>
#include <string_view>

#include "state/complex.h"

namespace velmor {

// The shortest decimal text that reads back as v, or v's digits in the integer formats.
std::string clipboard_text(double v, int number_format);
// X as copied: the text of its real part, then, when its imaginary part is not zero or the
// imaginary mode is on, that part's with a sign and "i" after it ("1+4i"), as a paste reads it.
std::string copied_text(const Complex& x, int number_format, bool imaginary_mode);

struct PastedNumber {
  enum Verdict { Number, NotANumber, TooLong };
  Verdict verdict = NotANumber;
  double value = 0;      // when Number: the real part, or the one part a lone number gives
  bool complex = false;  // a real and an imaginary part were given
  double imaginary = 0;  // when complex
};

// A pasted text (blanks around it trimmed) as one number in the given format. Decimal formats:
// an optional sign, digits with at most one point, an optional exponent (or inf or nan), read
// correctly rounded however many digits it has. Integer formats: digits of the base (A to F
// too), read as the 32 bits a typed number gives; TooLong when the value needs more than 32.
// Either may be followed by a sign, a second such number and "i": the real and imaginary parts.
PastedNumber read_pasted_number(std::string_view text, int number_format);

}  // namespace velmor
