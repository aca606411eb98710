// Number parsing: the text of X back to a double in the current number format.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "numtext/character_classes.h"
#include "numtext/number_format.h"
#include "numtext/parse_number.h"

namespace velmor {
namespace {

// Every character shifts the 32-bit register, digit or not; only digits of the base add. Past
// 32 bits the first digits are shifted out.
double parse_integer_shifting(std::string_view text, unsigned shift) {
  const int base = 1 << shift;
  std::uint32_t reg = 0;
  for (char c : text) {
    reg <<= shift;
    const int digit = hex_digit_value(c);
    if (digit >= 0 && digit < base) reg += static_cast<std::uint32_t>(digit);
  }
  return static_cast<double>(static_cast<std::int32_t>(reg));
}

double with_sign(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

// Whether a number too far out for a double is too large (rather than too small): its first
// significant digit stands to the left of the units place.
bool beyond_largest(std::string_view number) {
  std::size_t i = 0;
  long long integer_digits = 0;
  long long first_significant = -1;
  long long position = 0;
  bool after_point = false;
  for (; i < number.size() && (is_digit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      after_point = true;
      continue;
    }
    if (!after_point) ++integer_digits;
    if (first_significant < 0 && number[i] != '0') first_significant = position;
    ++position;
  }
  if (first_significant < 0) return false;
  long long exponent = 0;
  bool exponent_negative = false;
  if (i < number.size()) {  // "e", optional sign, digits
    ++i;
    exponent_negative = take_sign(number, i);
    for (; i < number.size(); ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (number[i] - '0');
    }
  }
  if (exponent_negative) exponent = -exponent;
  return integer_digits - 1 - first_significant + exponent > 0;
}

double parse_decimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  const bool negative = take_sign(text, i);
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("nans")) {
    constexpr std::uint64_t Signalling = 0x7FF4000000000000;
    return with_sign(std::bit_cast<double>(Signalling), negative);
  }
  if (rest.starts_with("nan")) return with_sign(std::numeric_limits<double>::quiet_NaN(), negative);
  if (rest.starts_with("inf")) return with_sign(std::numeric_limits<double>::infinity(), negative);

  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      end = j;
    }
  }
  const std::string_view number = text.substr(start, end - start);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = beyond_largest(number) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return with_sign(value, negative);
}

}  // namespace

double parse_number(std::string_view text, int number_format) {
  switch (number_format) {
    case Hexadecimal:
      return parse_integer_shifting(text, 4);
    case Octal:
      return parse_integer_shifting(text, 3);
    case Binary:
      return parse_integer_shifting(text, 1);
    default:
      return parse_decimal(text);
  }
}

}  // namespace velmor
