// The complex routines that the arithmetic, power, trigonometric and conversion keys share.
#pragma once
#include "state/complex.h"

namespace velmor {

// An imaginary part below this in magnitude counts as zero for y^x and the inverse functions.
inline constexpr double RealShortcutThreshold = 1e-50;

// Both parts +0 or -0 (a NaN part is never zero).
inline bool is_zero(const Complex& z) { return z.re == 0.0 && z.im == 0.0; }

Complex complex_divide(const Complex& n, const Complex& d);  // Smith's method, no zero test
double complex_modulus(const Complex& z);
Complex complex_sqrt(const Complex& z);  // principal root, re >= 0
Complex complex_log(const Complex& z);   // principal natural logarithm
Complex complex_power(const Complex& base, const Complex& exponent);
Complex real_power_of_complex(const Complex& base, double p);  // polar form
Complex complex_multiply(const Complex& a, const Complex& b);
Complex complex_square(const Complex& a);

}  // namespace velmor
