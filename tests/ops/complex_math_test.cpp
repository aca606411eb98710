// The shared complex routines: evaluation order, branch choices, zeros, NaN and range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ops/complex_math.h"

namespace velmor {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double PiValue = 3.141592653589793;
constexpr double SinPi = 1.2246467991473532e-16;  // sin of the double nearest pi

// Comparing bit patterns tells +0 from -0, which == treats as equal. The sign of a zero matters
// here because it can choose the side of a branch cut.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Equal to the bit, except that any NaN matches any NaN.
::testing::AssertionResult same(const Complex& want, const Complex& got) {
  auto eq = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : bits(a) == bits(b); };
  if (eq(want.re, got.re) && eq(want.im, got.im)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.re << ", " << got.im << ") want (" << want.re << ", " << want.im << ")";
}

::testing::AssertionResult near(const Complex& want, const Complex& got, double rel = 1e-14) {
  // The tolerance is relative to both parts of the wanted value together, so a part that should be
  // 0 may hold rounding residue in proportion to the other: for (0, sqrt 8) it is about 2.8e-14.
  // The tiny added term keeps it above zero when the wanted value is 0. A NaN result fails, since
  // comparisons with NaN are false.
  const double tol = rel * (std::fabs(want.re) + std::fabs(want.im)) + 1e-300;
  if (std::fabs(want.re - got.re) <= tol && std::fabs(want.im - got.im) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.re << ", " << got.im << ") want (" << want.re << ", " << want.im << ")";
}

// The first row checks by hand as (1+2i)(3-4i)/25 = (11+2i)/25 = (0.44, 0.08). Results are
// compared to the bit, so the choice of branch shows even in the sign of a zero. Dividing by zero
// is expected to give NaN in both parts and no special value.
TEST(ComplexDivide, BothBranchesAndTheirEdges) {
  struct Row {
    const char* name;
    Complex n, d, want;
  };
  const Row rows[] = {
      {"|d.re| < |d.im|", {1, 2}, {3, 4}, {0.44, 0.08}},
      {"|d.re| >= |d.im|", {1, 2}, {4, 3}, {0.4, 0.2}},
      {"real by real", {2, 0}, {7, 0}, {2.0 / 7.0, 0}},
      // Equal magnitudes take the first branch; the second would give a -0 real part.
      {"|d.re| == |d.im|", {1, 1}, {1, -1}, {0, 1}},
      {"by pure imaginary", {10, 0}, {-0.0, 5}, {0, -2}},
      {"zero divisor has no test", {1, 0}, {0, 0}, {NaN, NaN}},
      {"NaN divisor", {1, 1}, {NaN, 1}, {NaN, NaN}},
  };
  for (const Row& r : rows) EXPECT_TRUE(same(r.want, complex_divide(r.n, r.d))) << r.name;
}

// For d = 1e300 + 1e300i the sum of squares would be 2e600, far past the largest double of about
// 1.8e308, and for 1e-300 it would be 2e-600, which rounds to 0. The quotients themselves are well
// within range.
TEST(ComplexDivide, ScalingAvoidsOverflowAndUnderflow) {
  // Forming |d|^2 would overflow (or vanish) and lose the quotient entirely.
  EXPECT_TRUE(near({1e-300, 0}, complex_divide({1, 1}, {1e300, 1e300})));
  EXPECT_TRUE(near({1e300, 0}, complex_divide({1, 1}, {1e-300, 1e-300})));
  EXPECT_TRUE(near({0, -1e300}, complex_divide({1e300, 0}, {0, 1})));
}

TEST(ComplexModulus, ExactAndScaled) {
  struct Row {
    Complex z;
    double want;
  };
  const Row rows[] = {
      {{3, 4}, 5},
      {{4, 3}, 5},
      {{-3, -4}, 5},
      {{0, -7}, 7},
      {{-7, -0.0}, 7},
      {{-0.0, 0}, 0},
      {{5, 5}, 5 * std::sqrt(2.0)},
      {{NaN, 0}, NaN},
      {{0, NaN}, NaN},
      {{NaN, 1}, NaN},
      {{1, NaN}, NaN},
      {{Inf, 1}, Inf},
      {{1, -Inf}, Inf},
  };
  for (const Row& r : rows) {
    const double got = complex_modulus(r.z);
    // NaN can carry different bit patterns, so it is tested by kind and not by bits.
    if (std::isnan(r.want))
      EXPECT_TRUE(std::isnan(got)) << r.z.re << "," << r.z.im;
    else
      EXPECT_EQ(bits(got), bits(r.want)) << r.z.re << "," << r.z.im;
  }
  // Neither overflows nor underflows where the plain sum of squares would.
  EXPECT_DOUBLE_EQ(complex_modulus({1e300, 1e300}), 1e300 * std::sqrt(2.0));
  // The squares would be 9e-400 and 1.6e-399, both below the smallest double, so a plain sum would
  // give a modulus of 0.
  EXPECT_DOUBLE_EQ(complex_modulus({3e-200, 4e-200}), 5e-200);
}

// On the negative real axis the sign of a zero imaginary part does not choose the root: (-4, -0)
// still gives +2 in the imaginary part, and the sign moves to the zero real part. The standard
// library's complex square root gives -2 there, so it cannot simply be put in its place.
TEST(ComplexSqrt, PrincipalRoot) {
  struct Row {
    Complex z, want;
  };
  const Row rows[] = {
      {{-4, 0}, {0, 2}}, {{-4, -0.0}, {-0.0, 2}},  // -0 imaginary part: still the upper root
      {{0, 2}, {1, 1}},  {{0, -2}, {1, -1}},      {{4, 0}, {2, 0}},  {{4, -0.0}, {2, -0.0}},
      {{0, 0}, {0, 0}},  {{-0.0, -0.0}, {0, 0}},  {{-9, 0}, {0, 3}}, {{NaN, 1}, {NaN, NaN}},
  };
  for (const Row& r : rows) EXPECT_TRUE(same(r.want, complex_sqrt(r.z))) << r.z.re << "," << r.z.im;
}

TEST(ComplexSqrt, SquaresBackWithANonNegativeRealPart) {
  const Complex zs[] = {{-4, -3}, {-4, 3}, {3, -4}, {1e-300, 1e-300}, {-1e300, 1}, {2, 1e-20}};
  for (const Complex& z : zs) {
    const Complex r = complex_sqrt(z);
    // Both r and -r square back to z, so the sign of the real part is checked separately to pin
    // the principal root.
    EXPECT_GE(r.re, 0) << z.re << "," << z.im;
    EXPECT_TRUE(near(z, complex_square(r), 1e-15)) << z.re << "," << z.im;
  }
}

// Here the sign of a zero does choose the side of the cut: -1 with +0 gives +pi and with -0 gives
// -pi, unlike complex_sqrt. The logarithm of 0 is -Inf with angle 0, and no error.
TEST(ComplexLog, BranchCutAndZero) {
  struct Row {
    Complex z, want;
  };
  const Row rows[] = {
      {{-1, 0}, {0, PiValue}}, {{-1, -0.0}, {0, -PiValue}},  {{1, 0}, {0, 0}},
      {{0, 0}, {-Inf, 0}},     {{0, -1}, {0, -PiValue / 2}}, {{-2, 0}, {std::log(2.0), PiValue}},
  };
  for (const Row& r : rows) EXPECT_TRUE(same(r.want, complex_log(r.z))) << r.z.re << "," << r.z.im;
}

// A zero exponent, of either sign, has to be settled before the base is used: going through the
// logarithm, base 0 would form 0 * -Inf, which is NaN.
TEST(ComplexPower, ZeroExponentIsOneWhateverTheBase) {
  const Complex bases[] = {{0, 0}, {NaN, NaN}, {Inf, -Inf}, {3, 4}};
  const Complex zeros[] = {{0, 0}, {-0.0, 0}, {0, -0.0}, {-0.0, -0.0}};
  for (const Complex& b : bases)
    for (const Complex& e : zeros) EXPECT_TRUE(same({1, 0}, complex_power(b, e)));
}

TEST(ComplexPower, RealAndComplexExponents) {
  struct Row {
    const char* name;
    Complex b, e, want;
  };
  // For i^2 the angle is 2 * pi/2 = pi, and sin(pi) in doubles leaves SinPi, which is kept and not
  // cleaned to 0. For (-1)^i the log radius is 0 and the angle pi, so the exponent is 0*0 - pi*1 =
  // -pi. Base 0 needs its own path, since -Inf * 0 in the angle would be NaN.
  const Row rows[] = {
      {"i^2 in polar form", {0, 1}, {2, 0}, {-1, SinPi}},
      {"i^2 with -0 exponent im", {0, 1}, {2, -0.0}, {-1, SinPi}},
      {"10^2", {10, 0}, {2, 0}, {100, 0}},
      {"0^2", {0, 0}, {2, 0}, {0, 0}},
      // e^(lr*e.re - th*e.im) as one exponent: e^-pi, where 1/e^pi is one bit lower.
      {"(-1)^i", {-1, 0}, {0, 1}, {0.04321391826377226, 0}},
      {"i^i", {0, 1}, {0, 1}, {0.20787957635076193, 0}},
  };
  for (const Row& r : rows) EXPECT_TRUE(same(r.want, complex_power(r.b, r.e))) << r.name;

  // These results are held to a tolerance, not to the bit. The principal value is wanted: the cube
  // root of -8 has radius 2 and angle pi/3, so it is (1, 1.732) and not the real root -2.
  const Row approx[] = {
      {"2^(1+i)", {2, 0}, {1, 1}, {1.5384778027279442, 1.2779225526272695}},
      {"(-8)^(1/3)", {-8, 0}, {1.0 / 3.0, 0}, {1, 1.7320508075688772}},
      {"(1+i)^(1-i)", {1, 1}, {1, -1}, {2.8078792972606292, 1.3178651729011808}},
  };
  for (const Row& r : approx) EXPECT_TRUE(near(r.want, complex_power(r.b, r.e))) << r.name;
}

TEST(RealPowerOfComplex, PolarForm) {
  EXPECT_TRUE(same({-1, SinPi}, real_power_of_complex({0, 1}, 2)));
  EXPECT_TRUE(near({0, std::sqrt(8.0)}, real_power_of_complex({-8, 0}, 0.5)));
  // 1+i has radius sqrt 2 and angle pi/4, so the fourth power has radius 4 and angle pi.
  EXPECT_TRUE(near({-4, 0}, real_power_of_complex({1, 1}, 4)));
  EXPECT_TRUE(same({0.5, -0.0}, real_power_of_complex({2, 0}, -1)));  // sin(-0) carries
}

TEST(ComplexMultiplyAndSquare, Products) {
  EXPECT_TRUE(same({-5, 10}, complex_multiply({1, 2}, {3, 4})));
  EXPECT_TRUE(same({-5, 10}, complex_multiply({3, 4}, {1, 2})));
  EXPECT_TRUE(same({0, 1}, complex_multiply({0, 1}, {1, 0})));
  EXPECT_TRUE(same({-3, 4}, complex_square({1, 2})));
  EXPECT_TRUE(same({-1, 0}, complex_square({0, 1})));
  // The imaginary part is twice the product of the parts, and -0 times 1 keeps its sign.
  EXPECT_TRUE(same({-1, -0.0}, complex_square({-0.0, 1})));
}

}  // namespace
}  // namespace velmor
