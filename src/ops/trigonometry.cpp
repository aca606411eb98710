// The angle mode keys and the sine, cosine and tangent keys with their inverses.
#include "ops/trigonometry.h"

#include <cmath>
#include <string_view>

#include "ops/angle_formulas.h"
#include "ops/complex_math.h"
#include "ops/hyperbolic.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

using Formula = Complex (*)(const Complex&);

void set_angle_mode(Operation& op, AngleMode mode) {
  op.settings.deg_mode = angle_code(mode);
  op.changed(RepaintAngleMode);
}

// tan z = (sin 2x + i sinh 2y) / (cos 2x + cosh 2y); a zero denominator is left to IEEE.
Complex circular_tangent(const Complex& z) {
  const double a = z.re * 2.0;
  const double b = z.im * 2.0;
  const double d = 1.0 / (std::cos(a) + std::cosh(b));
  return {std::sin(a) * d, std::sinh(b) * d};
}

// The branch the pending prefix selects; the prefix is used up.
void forward_function(Operation& op, Formula circular, Formula hyperbolic,
                      Formula inverse_hyperbolic) {
  switch (op.run.hyperbolic_prefix) {
    case 1:
      op.x = hyperbolic(op.x);
      break;
    case -1:
      op.x = inverse_hyperbolic(op.x);
      break;
    default:
      op.x = circular(scale_argument(op.settings.deg_mode, op.x));
      break;
  }
  op.run.hyperbolic_prefix = 0;
}

// The arc sine and arc cosine are only taken inside the unit square; a NaN part fails too.
bool inside_unit_square(const Complex& z) {
  return std::fabs(z.re) <= 1.0 && std::fabs(z.im) <= 1.0;
}

bool nearly_real(double im) { return std::fabs(im) < RealShortcutThreshold; }

// The library's real inverse is good enough when X and Y are both real. In imaginary mode
// the user is working on imaginary parts, so the full complex inverse of X is taken instead.
bool takes_real_shortcut(const Operation& op) {
  return !op.run.imaginary_mode && nearly_real(op.x.im) && nearly_real(op.y.im);
}

// sqrt(1 - z^2), the root under the arc sine and arc cosine.
Complex root_of_one_minus_square(const Complex& z) {
  const double x = z.re;
  const double y = z.im;
  return complex_sqrt({1.0 - (x * x - y * y), 0.0 - (x * y + y * x)});
}

// arcsin z = -i Log(i z + sqrt(1 - z^2)).
Complex complex_arc_sine(const Complex& z) {
  const double x = z.re;
  const double y = z.im;
  const Complex s = root_of_one_minus_square(z);
  const Complex w{(0.0 * x - 1.0 * y) + s.re, (0.0 * y + 1.0 * x) + s.im};
  return {std::atan2(w.im, w.re), -std::log(complex_modulus(w))};
}

// arccos z = -i Log(z + i sqrt(1 - z^2)).
Complex complex_arc_cosine(const Complex& z) {
  const Complex s = root_of_one_minus_square(z);
  const Complex w{z.re + (0.0 * s.re - 1.0 * s.im), z.im + (0.0 * s.im + 1.0 * s.re)};
  return {std::atan2(w.im, w.re), -std::log(complex_modulus(w))};
}

// The shortcut changes only the real part; the tiny imaginary part rides along.
void inverse_function(Operation& op, double (*real_inverse)(double), Formula complex_inverse) {
  const Complex radians =
      takes_real_shortcut(op) ? Complex{real_inverse(op.x.re), op.x.im} : complex_inverse(op.x);
  op.x = scale_result(op.settings.deg_mode, radians);
  op.run.hyperbolic_prefix = 0;
}

double real_arc_sine(double v) { return std::asin(v); }
double real_arc_cosine(double v) { return std::acos(v); }
double real_arc_tangent(double v) { return std::atan(v); }

}  // namespace

void degrees_mode(Operation& op) { set_angle_mode(op, AngleMode::Degrees); }
void radians_mode(Operation& op) { set_angle_mode(op, AngleMode::Radians); }
void grads_mode(Operation& op) { set_angle_mode(op, AngleMode::Grads); }

void sine(Operation& op) {
  forward_function(op, circular_sine, hyperbolic_sine, inverse_hyperbolic_sine);
}

void cosine(Operation& op) {
  forward_function(op, circular_cosine, hyperbolic_cosine, inverse_hyperbolic_cosine);
}

void tangent(Operation& op) {
  forward_function(op, circular_tangent, hyperbolic_tangent, inverse_hyperbolic_tangent);
}

void arc_sine(Operation& op) {
  // A refused arc sine keeps a pending prefix for the next key.
  if (!inside_unit_square(op.x)) {
    op.fail(BadTrigArgument);
    return;
  }
  inverse_function(op, real_arc_sine, complex_arc_sine);
}

void arc_cosine(Operation& op) {
  if (!inside_unit_square(op.x)) {
    op.fail(BadTrigArgument);
    op.run.hyperbolic_prefix = 0;
    return;
  }
  inverse_function(op, real_arc_cosine, complex_arc_cosine);
}

void arc_tangent(Operation& op) { inverse_function(op, real_arc_tangent, complex_arc_tangent); }

}  // namespace velmor
