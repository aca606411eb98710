// Factorial, permutations, combinations, pi, rounding and the two notices.
#include "ops/combinatorics.h"

#include <cmath>
#include <limits>

#include "screen/dialogs.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

// 171! no longer fits in a double.
constexpr std::int16_t FactorialCap = 170;

// The fraction is cut toward zero first, so 5.9 gives 5! = 120.
double factorial_of(RunState& run, double v) { return factorial(run, to_int16(v)); }

}  // namespace

// The range tests must precede the cast, since converting an out-of-range double to an integer is
// undefined; NaN fails every comparison, so it is caught first.
std::int16_t to_int16(double v) {
  if (std::isnan(v)) return 0;
  if (v <= std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  if (v >= std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::trunc(v));
}

// Past 170 the error is set but the product still runs, giving the finite 170!; zero or negative n
// skips the loop and gives 1.
double factorial(RunState& run, std::int16_t n) {
  double f = 1.0;
  if (n > FactorialCap) {
    run.error_code = Overflow;
    n = FactorialCap;
  }
  for (int i = n; i >= 1; --i) f *= i;
  return f;
}

void factorial_x(Operation& op) {
  double& x = op.active(op.x);
  x = factorial_of(op.run, x);
}

// With Y = 5 and X = 2: 5! / 3! = 120 / 6 = 20.
void permutations(Operation& op) {
  const double y = op.active(op.y);
  double& x = op.active(op.x);
  const double a = factorial_of(op.run, y);
  const double b = factorial_of(op.run, y - x);
  x = a / b;
}

// With Y = 5 and X = 2: 120 / (2 * 6) = 10; x refers into X, so it is overwritten last.
void combinations(Operation& op) {
  const double y = op.active(op.y);
  double& x = op.active(op.x);
  const double a = factorial_of(op.run, y);
  const double b = factorial_of(op.run, x);
  const double d = factorial_of(op.run, y - x);
  x = a / (b * d);
}

// Announced on the keyboard map but not provided: the key only names itself.
void round_x(Operation&) {}

void push_pi(Operation& op) { op.active(op.x) = Pi; }

void matrix_notice(Operation& op) {
  show_message(op.dialogs, "Matrix functions not yet implemented", MessageKind);
}

void integrate_notice(Operation& op) {
  show_message(op.dialogs, "Integration not implemented yet", MessageKind);
}

}  // namespace velmor
