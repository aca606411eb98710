// The four arithmetic operations and the one-operand arithmetic keys on complex X and Y.
#include "ops/arithmetic.h"

#include <cmath>

#include "ops/complex_math.h"
#include "state/error_codes.h"

namespace velmor {

void add_xy(Operation& op) { op.x = {op.y.re + op.x.re, op.y.im + op.x.im}; }

void subtract_yx(Operation& op) { op.x = {op.y.re - op.x.re, op.y.im - op.x.im}; }

void multiply_xy(Operation& op) { op.x = complex_multiply(op.y, op.x); }

void divide_yx(Operation& op) {
  if (is_zero(op.x)) {
    op.fail(DivisionByZero);
    return;
  }
  op.x = complex_divide(op.y, op.x);
}

void change_sign(Operation& op) {
  // Negation only flips the sign bit: 0 becomes -0 and a NaN keeps its payload.
  op.x = {-op.x.re, -op.x.im};
}

void absolute_value(Operation& op) { op.x = {complex_modulus(op.x), 0.0}; }

void reciprocal(Operation& op) {
  if (is_zero(op.x)) {
    op.fail(DivisionByZero);
    return;
  }
  const double p = op.x.re;
  const double q = op.x.im;
  // Smith's method with a numerator of 1: the smaller part is scaled by the larger.
  if (std::fabs(p) >= std::fabs(q)) {
    const double r = q / p;
    const double d = p + q * r;
    op.x = {1 / d, (-1) * r / d};
  } else {
    const double r = p / q;
    const double d = r * p + q;
    op.x = {1 * r / d, (-1) / d};
  }
}

void square_root(Operation& op) { op.x = complex_sqrt(op.x); }

void square_x(Operation& op) { op.x = complex_square(op.x); }

void percent_of_y(Operation& op) {
  // No Drop: Y, the whole, stays for further percentages of it.
  const Complex product = complex_multiply(op.x, op.y);
  op.x = {product.re / 100, product.im / 100};
}

void percent_difference(Operation& op) {
  // No Drop: Y, the base of the difference, stays on the stack.
  if (is_zero(op.y)) {
    op.fail(DivisionByZero);
    return;
  }
  const Complex t{100 * (op.y.re - op.x.re), 100 * (op.y.im - op.x.im)};
  op.x = complex_divide(t, op.y);
}

}  // namespace velmor
