// The h and Alt-H prefix keys and the hyperbolic and inverse hyperbolic branches of s, f and t.
#include "ops/hyperbolic.h"

#include <cmath>

#include "ops/complex_math.h"

namespace velmor {

Complex hyperbolic_sine(const Complex& z) {
  return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}

Complex hyperbolic_cosine(const Complex& z) {
  return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}

// tanh z = (sinh 2x + i sin 2y) / (cosh 2x + cos 2y); a zero denominator is left to IEEE.
Complex hyperbolic_tangent(const Complex& z) {
  const double a = z.re * 2.0;
  const double b = z.im * 2.0;
  const double d = 1.0 / (std::cosh(a) + std::cos(b));
  return {std::sinh(a) * d, std::sin(b) * d};
}

namespace {

// Log(z + sqrt(z^2 + shift)): asinh with shift 1, acosh with shift -1.
Complex log_of_z_plus_root(const Complex& z, double shift) {
  const Complex q = complex_square(z);
  const Complex r = complex_sqrt({q.re + shift, q.im});
  return complex_log({z.re + r.re, z.im + r.im});
}

}  // namespace

Complex inverse_hyperbolic_sine(const Complex& z) { return log_of_z_plus_root(z, 1.0); }

Complex inverse_hyperbolic_cosine(const Complex& z) { return log_of_z_plus_root(z, -1.0); }

// atanh z = Log((1 + z) / (1 - z)) / 2; at z = 1 the quotient is left to IEEE.
Complex inverse_hyperbolic_tangent(const Complex& z) {
  const Complex w = complex_divide({1.0 + z.re, z.im}, {1.0 - z.re, -z.im});
  return {0.5 * std::log(complex_modulus(w)), 0.5 * std::atan2(w.im, w.re)};
}

void hyperbolic_prefix_key(Operation& op) { op.run.hyperbolic_prefix = 1; }

void inverse_hyperbolic_prefix_key(Operation& op) { op.run.hyperbolic_prefix = -1; }

}  // namespace velmor
