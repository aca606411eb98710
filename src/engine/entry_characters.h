// Which keys are characters of a number being typed, in each number format.
#pragma once
#include "numtext/number_format.h"
#include "platform/key_code.h"

namespace velmor {

// The characters a number may hold in the format (an unknown code counts as fixed point).
inline bool is_entry_character(int number_format, KeyCode key) {
  switch (effective_format(number_format)) {
    case FixedPoint:
    case FixedPrecision:
    case Scientific:
    case Engineering:
      return key == '.' || key == 'e' || (key >= '0' && key <= '9');
    case Hexadecimal:
      return (key >= '0' && key <= '9') || (key >= 'a' && key <= 'f');
    case Octal:
      return key >= '0' && key <= '7';
    case Binary:
      return key == '0' || key == '1';
    default:
      return false;
  }
}

}  // namespace velmor
