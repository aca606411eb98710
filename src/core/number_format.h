// NumberFormat: the seven ways a value is written and read.
#pragma once
#include <cstdint>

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

inline bool is_integer_format(int number_format) {
  return number_format >= Hexadecimal && number_format <= Binary;
}
inline bool is_decimal_format(int number_format) {
  return number_format >= FixedPoint && number_format <= Engineering;
}

}  // namespace velmor
