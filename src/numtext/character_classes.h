// Character classes of the calculator's texts (ASCII only, the same under every locale), and
// the sign before a number.
#pragma once
#include <cstddef>
#include <string_view>

namespace velmor {

inline constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The blanks between the words of a line.
inline constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }
// What "%s" skips between tokens: blanks, line ends, vertical tab and form feed.
inline constexpr bool is_space(char c) {
  return is_blank(c) || is_line_end(c) || c == '\v' || c == '\f';
}
// A letter in lower case; any other character as it is.
inline constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The value of a digit of any base up to 16 (either case), or -1 for anything else.
inline constexpr int hex_digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Steps over an optional "+" or "-" at i; true for "-".
inline bool take_sign(std::string_view text, std::size_t& i) {
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
  return text[i++] == '-';
}

}  // namespace velmor
