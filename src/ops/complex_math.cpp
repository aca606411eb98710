// Complex division, modulus, square root, logarithm and powers, in their fixed evaluation order.
#include "ops/complex_math.h"

#include <cmath>

namespace velmor {

// Dividing by the larger part of d keeps r within 1 in magnitude, so the squares of d are never
// summed and cannot overflow. For (1+2i)/(3+4i), r = 0.75 and t = 6.25, giving 0.44+0.08i.
Complex complex_divide(const Complex& n, const Complex& d) {
  if (std::fabs(d.re) >= std::fabs(d.im)) {
    const double r = d.im / d.re;
    const double t = d.re + d.im * r;
    return {(n.re + n.im * r) / t, (n.im - n.re * r) / t};
  }
  const double r = d.re / d.im;
  const double t = d.re * r + d.im;
  return {(n.re * r + n.im) / t, (n.im * r - n.re) / t};
}

double complex_modulus(const Complex& z) {
  const double a = std::fabs(z.re);
  const double b = std::fabs(z.im);
  // The zero exits also cover z = 0, which would otherwise reach 0/0 below and give NaN.
  if (a == 0.0) return b;
  if (b == 0.0) return a;
  if (a > b) return a * std::sqrt(1 + std::pow(b / a, 2));
  return b * std::sqrt(1 + std::pow(a / b, 2));
}

Complex complex_sqrt(const Complex& z) {
  if (z.re == 0.0 && z.im == 0.0) return {0.0, 0.0};
  const double t = std::sqrt((complex_modulus(z) + std::fabs(z.re)) * 0.5);
  if (!(z.re < 0)) return {t, z.im / (t + t)};
  // The root's imaginary part takes the sign of z.im, which keeps the real part from going
  // negative: -4+0i has t = 2 and gives 0+2i.
  const double u = z.im < 0 ? -t : t;
  return {z.im / (u + u), u};
}

Complex complex_log(const Complex& z) {
  return {std::log(complex_modulus(z)), std::atan2(z.im, z.re)};
}

Complex real_power_of_complex(const Complex& b, double p) {
  const double a = std::atan2(b.im, b.re) * p;
  const double m = std::pow(complex_modulus(b), p);
  return {std::cos(a) * m, std::sin(a) * m};
}

Complex complex_power(const Complex& b, const Complex& e) {
  if (e.re == 0.0 && e.im == 0.0) return {1.0, 0.0};
  // A real exponent must not take the logarithm route: for base 0 the angle there would be
  // -infinity times 0, a NaN.
  if (e.im == 0.0) return real_power_of_complex(b, e.re);
  const double lr = std::log(complex_modulus(b));
  const double th = std::atan2(b.im, b.re);
  const double m = std::exp(lr * e.re - th * e.im);
  const double a = lr * e.im + th * e.re;
  return {std::cos(a) * m, std::sin(a) * m};
}

Complex complex_multiply(const Complex& a, const Complex& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex complex_square(const Complex& a) {
  return {a.re * a.re - a.im * a.im, a.re * a.im + a.im * a.re};
}

}  // namespace velmor
