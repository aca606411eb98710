// NumberFormat: the seven ways a value is written and read.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace velmor {

enum NumberFormat : std::int16_t {
  FixedPoint = 1,
  FixedPrecision = 2,
  Scientific = 3,
  Engineering = 4,
  Hexadecimal = 5,
  Octal = 6,
  Binary = 7,
};

// The formats' names, in their order (the name of format f is NumberFormatNames[f - 1]), as the
// number format menu lists them and the modes are said.
inline constexpr std::array<std::string_view, Binary> NumberFormatNames{
    "Fixed point", "Fixed precision", "Scientific notation", "Engineering notation", "Hexadecimal",
    "Octal",       "Binary"};

// A code outside 1..7 (only a hand-edited settings file gives one) is written, read and typed
// as fixed point, so the calculator stays usable; the code itself is kept as it was read.
inline int effective_format(int number_format) {
  return number_format >= FixedPoint && number_format <= Binary ? number_format : FixedPoint;
}

// The integer formats show 32 bits, and refuse values from here up: the limit stops six short of
// 2^32, so the top few bit patterns never reach the display.
inline constexpr double IntegerLimit = 4294967290.0;

inline bool is_integer_format(int number_format) {
  return number_format >= Hexadecimal && number_format <= Binary;
}
// An integer format shows "0" for these and says it refused them: a NaN, or a value from the
// limit up.
inline bool beyond_integer_formats(double value) {
  return std::isnan(value) || value >= IntegerLimit;
}
inline bool integer_format_refuses(double value, int number_format) {
  return is_integer_format(number_format) && beyond_integer_formats(value);
}
inline bool is_decimal_format(int number_format) {
  return number_format >= FixedPoint && number_format <= Engineering;
}

}  // namespace velmor
