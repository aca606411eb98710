// Fuzzes parse_number on any text in every format, and formatting of any double bit pattern.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "numtext/fit_number_text.h"
#include "numtext/format_number.h"
#include "numtext/parse_number.h"

// Uses the same bytes twice: whole as text for the parser, then, if there are at least ten, as a
// raw double, a places byte and a format byte for the formatter and width fitter. A broken bound
// aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int number_format = 0; number_format <= 8; ++number_format) {
    const double v = velmor::parse_number(text, number_format);
    // The range test is negated as a whole so that NaN, which fails every comparison, aborts too.
    if (number_format >= 5 && number_format <= 7 &&
        !(v >= -2147483648.0 && v <= 2147483647.0 && v == std::trunc(v)))
      std::abort();  // the integer formats read a 32-bit signed whole number
  }
  if (size >= sizeof(double) + 2) {
    double value;
    std::memcpy(&value, data, sizeof value);
    // Signed, so negative places are tried too: byte 0xFF gives -1.
    const int places = static_cast<signed char>(data[8]);
    const int number_format = data[9] % 9;
    std::string shown = velmor::format_number(value, places, number_format);
    if (shown.size() > 400) std::abort();
    velmor::fit_number_text(shown, 16, "too large", true);
    if (shown.size() > 16 && shown != "too large") std::abort();
    // Formatted afresh, because the fit above changes its string in place.
    std::string big = velmor::format_number(value, places, number_format);
    velmor::fit_number_text(big, 11, "---", false);
    if (big.size() > 12) std::abort();
  }
  return 0;
}
