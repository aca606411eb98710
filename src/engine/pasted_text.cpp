// Text from outside and to the clipboard: a pasted number read exactly, X as the shortest text.
#include "engine/pasted_text.h"

#include <charconv>
#include <cstdint>

#include "numtext/character_classes.h"
#include "numtext/format_number.h"
#include "numtext/number_format.h"
#include "numtext/parse_number.h"

namespace velmor {

namespace {

// The whole text is one decimal number: sign, digits with at most one point, an exponent
// with digits; or inf or nan. Grouping marks, blanks inside and "0x" forms are not numbers.
bool is_decimal_number(std::string_view text) {
  std::size_t i = 0;
  take_sign(text, i);
  if (text.substr(i) == "inf" || text.substr(i) == "nan") return true;
  bool digits = false;
  bool point = false;
  for (; i < text.size() && (is_digit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (point) return false;
      point = true;
    } else {
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    take_sign(text, i);
    const std::size_t first = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == first) return false;
  }
  return i == text.size();
}

// Past 32 bits the number is refused, never cut: what was copied is what comes in, or nothing.
PastedNumber read_integer_refusing_overflow(std::string_view text, int base) {
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = hex_digit_value(c);
    if (digit < 0 || digit >= base) return {};
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (value > UINT32_MAX) return {PastedNumber::TooLong, 0};
  }
  // The same 32 bits a typed number holds, so a copied "ffffffff" comes back as -1.
  const auto register_bits = static_cast<std::uint32_t>(value);
  return {PastedNumber::Number, static_cast<double>(static_cast<std::int32_t>(register_bits))};
}

// Where the imaginary part of "re+imi" begins: its sign, the last one that is neither the
// first character nor, in a decimal format, an exponent's. npos when the text has no such form.
std::size_t imaginary_part_start(std::string_view text, bool decimal) {
  if (text.size() < 3 || text.back() != 'i') return std::string_view::npos;
  for (std::size_t i = text.size() - 2; i >= 1; --i) {
    if (text[i] != '+' && text[i] != '-') continue;
    if (decimal && (text[i - 1] == 'e' || text[i - 1] == 'E')) continue;
    return i;
  }
  return std::string_view::npos;
}

PastedNumber read_one_number(std::string_view text, int number_format) {
  if (text.empty()) return {};
  switch (effective_format(number_format)) {
    case Hexadecimal:
      return read_integer_refusing_overflow(text, 16);
    case Octal:
      return read_integer_refusing_overflow(text, 8);
    case Binary:
      return read_integer_refusing_overflow(text, 2);
    default:
      break;
  }
  if (!is_decimal_number(text)) return {};
  return {PastedNumber::Number, parse_number(text, FixedPoint)};
}

}  // namespace

std::string copied_text(const Complex& x, int number_format, bool imaginary_mode) {
  std::string text = clipboard_text(x.re, number_format);
  if (x.im == 0.0 && !imaginary_mode) return text;
  const std::string im = clipboard_text(x.im, number_format);
  if (im.front() != '-') text += '+';
  return text + im + 'i';
}

std::string clipboard_text(double v, int number_format) {
  if (is_integer_format(number_format)) return format_number(v, 0, number_format);
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

PastedNumber read_pasted_number(std::string_view text, int number_format) {
  const auto blank = [](char c) { return is_blank(c) || is_line_end(c); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const bool decimal = is_decimal_format(effective_format(number_format));
  const std::size_t split = imaginary_part_start(text, decimal);
  if (split == std::string_view::npos) return read_one_number(text, number_format);
  // The integer formats have no sign: the imaginary part's "+" only separates it.
  std::string_view im = text.substr(split, text.size() - 1 - split);
  if (!decimal && im.front() == '+') im.remove_prefix(1);
  const PastedNumber re_part = read_one_number(text.substr(0, split), number_format);
  const PastedNumber im_part = read_one_number(im, number_format);
  for (const PastedNumber& part : {re_part, im_part})
    if (part.verdict != PastedNumber::Number) return {part.verdict, 0};
  return {PastedNumber::Number, re_part.value, true, im_part.value};
}

}  // namespace velmor
