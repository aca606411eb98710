// Text from outside and to the clipboard: a pasted number as keys, X as the shortest text.
#include "engine/pasted_text.h"

#include <charconv>

#include "numtext/number_format.h"

#include "engine/entry_characters.h"
#include "numtext/format_number.h"

namespace velmor {

std::string clipboard_text(double v, int number_format) {
  if (is_integer_format(number_format)) return format_number(v, 0, number_format);
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

std::optional<std::string> keys_for_pasted_number(std::string_view text, int number_format) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string typed;
  if (is_integer_format(number_format)) {
    for (char c : text) {
      const char d = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
      if (!is_entry_character(number_format, d)) return std::nullopt;
      typed.push_back(d);
    }
    return typed;
  }
  if (!is_decimal_format(effective_format(number_format))) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  bool digits = false, point = false;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (point) return std::nullopt;
      point = true;
    } else {
      digits = true;
    }
    typed.push_back(text[i]);
  }
  if (!digits) return std::nullopt;
  if (negative) typed.push_back('y');
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    const std::size_t first = i;
    std::string exponent;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) exponent.push_back(text[i]);
    if (i == first) return std::nullopt;
    typed.push_back('e');
    if (exponent_negative) typed.push_back('y');
    typed += exponent;
  }
  if (i != text.size()) return std::nullopt;
  return typed;
}

}  // namespace velmor
