// What one operation case gets: the working copies of X and Y, the description, the stack move.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "state/calculator.h"
#include "platform/key_code.h"

namespace velmor {

enum class StackMove : std::int8_t { Drop = -1, Keep = 0, Duplicate = 1 };

struct Operation {
  Calculator& calc;
  KeyCode key;
  Complex& x;  // X': stored back into X when the key ends
  Complex& y;  // Y': changes are not stored back
  std::string& description;
  StackMove& move;
  bool& replace_x;

  // Appends the operation's 15-character description.
  void describe(std::string_view text) { description += text; }
  void fail(std::int16_t code) { calc.run.error_code = code; }
  double& active(Complex& v) const { return calc.active(v); }
};

using OperationFn = void (*)(Operation&);

}  // namespace velmor
