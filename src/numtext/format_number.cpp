// Number formatting: a double to its text in one of the seven number formats.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "numtext/format_number.h"
#include "numtext/number_format.h"

namespace velmor {
namespace {

constexpr int MaxPlaces = 20;
constexpr double FixedPointCeiling = 1000000.0;
constexpr int ExponentDigits = 3;

// Below this magnitude fixed point gives up its decimals and switches to general notation.
double fixed_point_threshold(int places) {
  switch (places) {
    case 0:
      return 1.0;
    case 1:
      return 0.1;
    case 2:
      return 0.01;
    case 3:
      return 0.001;
    case 4:
      return 0.0001;
    case 5:
      return 0.00001;
    case 6:
      return 0.000001;
    default:
      return 0.0000001;
  }
}

// inf, nan, or nans for a signalling NaN; "-" whenever the sign bit is set.
std::string non_finite_text(double value) {
  const auto pattern = std::bit_cast<std::uint64_t>(value);
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) {
    text += "inf";
  } else {
    constexpr std::uint64_t QuietBit = std::uint64_t{1} << 51;
    text += (pattern & QuietBit) != 0 ? "nan" : "nans";
  }
  return text;
}

// Exponents are always shown with three digits: "e+06" becomes "e+006".
void widen_exponent(std::string& text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return;
  const std::size_t digits_at = e + 2;  // after the exponent's sign
  const std::size_t digits = text.size() - std::min(text.size(), digits_at);
  if (digits < ExponentDigits) text.insert(digits_at, ExponentDigits - digits, '0');
}

std::string decimal_text(double value, int precision, std::chars_format notation) {
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, notation, precision);
  if (result.ec != std::errc{}) return "0";  // cannot happen with precision at most 20
  std::string text(buffer, result.ptr);
  widen_exponent(text);
  return text;
}

std::string integer_text(double value, int base, bool* integer_too_long) {
  if (beyond_integer_formats(value)) {
    if (integer_too_long != nullptr) *integer_too_long = true;
    return "0";
  }
  // Far negative values stay at the most negative 32-bit integer rather than wrapping round
  // to a positive one.
  const double whole = std::trunc(value);
  constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
  const std::int64_t integer =
      whole < static_cast<double>(Lowest) ? Lowest : static_cast<std::int64_t>(whole);
  const auto pattern = static_cast<std::uint32_t>(integer);
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, pattern, base);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string format_number(double value, int places, int number_format, bool* integer_too_long) {
  if (integer_too_long != nullptr) *integer_too_long = false;
  switch (number_format) {
    case Hexadecimal:
      return integer_text(value, 16, integer_too_long);
    case Octal:
      return integer_text(value, 8, integer_too_long);
    case Binary:
      return integer_text(value, 2, integer_too_long);
    default:
      break;
  }
  if (!std::isfinite(value)) return non_finite_text(value);
  const int precision = std::clamp(places, 0, MaxPlaces);
  switch (number_format) {
    case FixedPrecision:
      return decimal_text(value, precision, std::chars_format::general);
    case Scientific:
    // Engineering notation is written exactly as scientific: no exponent is a multiple of three.
    case Engineering:
      return decimal_text(value, precision, std::chars_format::scientific);
    default: {
      // Fixed point, and any unknown code: decimals while they show something, else general.
      const double magnitude = std::fabs(value);
      const bool fixed =
          magnitude < FixedPointCeiling && !(magnitude < fixed_point_threshold(places));
      return decimal_text(value, precision,
                          fixed ? std::chars_format::fixed : std::chars_format::general);
    }
  }
}

}  // namespace velmor
