// y to the x, e to the x, 10 to the x, and the natural and base-10 logarithms.
#include "ops/powers.h"

#include <cmath>

#include "ops/complex_math.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

// e to the x refuses a part from here up as Overflow (e^230 is about 7.7e99).
constexpr double ExpBound = 230;
// Half of log10(e): applied to the log of the squared modulus.
constexpr double HalfLog10E = 0.2171472409516259;
constexpr double Log10E = 0.4342944819032518;

bool nearly_real(const Complex& z) { return std::fabs(z.im) < RealShortcutThreshold; }

}  // namespace

void power_y_to_x(Operation& op) {
  // Two operands, yet no Drop: Y stays on the stack under the result, as it always has.
  // Real mode takes pow on the real parts when both operands are real enough. Imaginary
  // mode always takes the full complex power: the user is looking at imaginary parts there,
  // and a power of two near-zero imaginary parts would mean nothing to them.
  if (!op.run.imaginary_mode && nearly_real(op.x) && nearly_real(op.y)) {
    op.x.re = std::pow(op.y.re, op.x.re);
    return;
  }
  op.x = complex_power(op.y, op.x);
}

void exp_x(Operation& op) {
  if (!(op.x.re < ExpBound && op.x.im < ExpBound)) {
    op.fail(Overflow);
    return;
  }
  const double m = std::exp(op.x.re);
  op.x = {std::cos(op.x.im) * m, std::sin(op.x.im) * m};
}

void ten_to_x(Operation& op) { op.x = complex_power({10.0, 0.0}, op.x); }

void natural_log(Operation& op) { op.x = complex_log(op.x); }

void log10_x(Operation& op) {
  const double s = op.x.re * op.x.re + op.x.im * op.x.im;
  op.x = {std::log(s) * HalfLog10E, std::atan2(op.x.im, op.x.re) * Log10E};
}

}  // namespace velmor
