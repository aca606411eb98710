// Complex: the value type of every stack entry, register and operand.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmor {

struct Complex {
  // A fresh value is the quiet NaN 0x7FF8000000000000 in both parts.
  double re = std::numeric_limits<double>::quiet_NaN();
  double im = std::numeric_limits<double>::quiet_NaN();

  constexpr Complex() = default;
  constexpr Complex(double r, double i) : re(r), im(i) {}
};

inline constexpr Complex ZeroValue{0.0, 0.0};

}  // namespace velmor
