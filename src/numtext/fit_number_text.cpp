// Fitting a number's text into a display field of fixed width.
#include <algorithm>
#include <string>
#include <string_view>

#include "numtext/fit_number_text.h"

namespace velmor {

void fit_number_text(std::string& text, int width, std::string_view overflow_text, bool exact) {
  const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t length = text.size();
  // A mark in the first column cannot anchor a cut, so it counts as absent.
  const std::size_t point = std::string_view(text).substr(0, std::min(field, length)).rfind('.');
  const bool has_point = point != std::string_view::npos && point != 0;
  const std::size_t e = text.rfind('e');
  const bool has_exponent = e != std::string::npos && e != 0;

  if (has_exponent) {
    if (length <= field) return;
    // The exponent slides left over the last mantissa digits; the big display allows one more.
    const std::size_t cut = exact ? length - field : length - field - 1;
    if (cut == 0) return;
    if (cut >= e) {  // no mantissa digit would be left in front of the exponent
      text.assign(overflow_text);
      return;
    }
    text.erase(e - cut, cut);
    return;
  }
  if (length < field) return;
  if (has_point) {
    text.resize(field);
  } else {
    text.assign(overflow_text);
  }
}

}  // namespace velmor
