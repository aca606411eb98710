// The angle factors of the current mode and the complex circular formulas that several keys share.
#include "ops/angle_formulas.h"

#include <cmath>

#include "ops/complex_math.h"
#include "ops/trigonometry.h"

namespace velmor {

namespace {

// Both parts times the factor; an unknown mode (possible from an edited settings file)
// leaves the value as radians.
Complex scaled(int mode, Complex z, double degrees_factor, double grads_factor) {
  if (mode == angle_code(AngleMode::Degrees)) {
    z.re = z.re * degrees_factor;
    z.im = z.im * degrees_factor;
  } else if (mode == angle_code(AngleMode::Grads)) {
    z.re = z.re * grads_factor;
    z.im = z.im * grads_factor;
  }
  return z;
}

}  // namespace

Complex scale_argument(std::int16_t deg_mode, Complex z) {
  return scaled(deg_mode, z, DegreesToRadians, GradsToRadians);
}

Complex scale_result(std::int16_t deg_mode, Complex z) {
  return scaled(deg_mode, z, RadiansToDegrees, RadiansToGrads);
}

Complex circular_sine(const Complex& z) {
  return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Complex circular_cosine(const Complex& z) {
  return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

Complex complex_arc_tangent(const Complex& z) {
  const Complex w = complex_divide({z.re + 0.0, z.im + 1.0}, {-z.re + 0.0, -z.im + 1.0});
  return {-std::atan2(w.im, w.re) / 2.0, std::log(complex_modulus(w)) / 2.0};
}

}  // namespace velmor
