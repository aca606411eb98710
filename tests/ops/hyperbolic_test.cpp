// The h and Alt-H prefixes and the hyperbolic and inverse hyperbolic branches of s, f and t.
#include "support/operation_fixture.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ops/hyperbolic.h"
#include "ops/trigonometry.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

// The double nearest pi. Halving it is exact, so Pi / 2 brings in no further rounding.
constexpr double Pi = 3.141592653589793;

class HyperbolicTest : public OperationTest {
 protected:
  // Runs one operation on the working copies with the prefix set as given.
  Complex run_with_prefix(OperationFn fn, int prefix, Complex x,
                          std::string* description = nullptr) {
    // Sets the prefix directly instead of through its key. The value is 1 for the hyperbolic
    // function and -1 for the inverse.
    calc->run.hyperbolic_prefix = static_cast<std::int16_t>(prefix);
    const Outcome out = run(fn, x, {5, 6});
    EXPECT_EQ(out.move, StackMove::Keep);
    EXPECT_EQ(out.error, NoError);
    // The prefix serves one function and is then cleared, which is why this helper sets it again
    // on each call.
    EXPECT_EQ(calc->run.hyperbolic_prefix, 0);
    if (description != nullptr) *description = out.description;
    return out.x;
  }
};

TEST_F(HyperbolicTest, BranchesIgnoreTheAngleMode) {
  // A tolerance of 0 asks for identical bits, which also tells 0 from -0. For acosh -2 the
  // logarithm is taken of -2 + sqrt(3), about -0.268: its modulus gives the negative real part
  // -1.317 and its sign gives pi. For atanh 2, (1 + 2) / (1 - 2) is -3 with imaginary part -0, so
  // the logarithm is ln 3 - i pi and half of it is 0.549 - i pi/2.
  const struct {
    const char* name;
    OperationFn fn;
    int prefix;
    Complex x;
    Complex want;
    double tolerance;
  } cases[] = {
      {"sinh 1", sine, 1, {1, 0}, {1.1752011936438014, 0}, 1e-15},
      {"cosh 0", cosine, 1, {0, 0}, {1, 0}, 0},
      {"tanh 1", tangent, 1, {1, 0}, {0.7615941559557649, 0}, 1e-15},
      {"sinh(i pi/2) = i", sine, 1, {0, Pi / 2}, {0, 1}, 1e-15},
      {"cosh(i pi) = -1", cosine, 1, {0, Pi}, {-1, 0}, 1e-15},
      {"tanh(1+i)", tangent, 1, {1, 1}, {1.0839233273386946, 0.2717525853195117}, 1e-15},
      {"asinh 1", sine, -1, {1, 0}, {0.881373587019543, 0}, 1e-15},
      {"asinh 0", sine, -1, {0, 0}, {0, 0}, 0},
      {"acosh 0.5 = i pi/3", cosine, -1, {0.5, 0}, {0, 1.0471975511965976}, 1e-15},
      {"acosh -2 keeps a negative real part",
       cosine,
       -1,
       {-2, 0},
       {-1.3169578969248164, 3.141592653589793},
       1e-15},
      {"acosh 2", cosine, -1, {2, 0}, {1.3169578969248166, 0}, 1e-15},
      {"atanh 0.5", tangent, -1, {0.5, 0}, {0.5493061443340549, 0}, 1e-15},
      {"atanh 2: the quotient -3 - 0i takes the lower side",
       tangent,
       -1,
       {2, 0},
       {0.5493061443340549, -Pi / 2},
       1e-15},
  };
  // The same expected values serve all three modes, so any conversion of the argument or result by
  // angle mode would show up here.
  for (const int mode : {0, 1, 2}) {
    set_angle_mode(mode);
    for (const auto& c : cases) {
      const Complex got = run_with_prefix(c.fn, c.prefix, c.x);
      if (c.tolerance == 0) {
        EXPECT_EQ(bits(got.re), bits(c.want.re)) << c.name;
        EXPECT_EQ(bits(got.im), bits(c.want.im)) << c.name;
      } else {
        EXPECT_NEAR(got.re, c.want.re, c.tolerance) << c.name << " mode " << mode;
        EXPECT_NEAR(got.im, c.want.im, c.tolerance) << c.name << " mode " << mode;
      }
    }
  }
}

TEST_F(HyperbolicTest, SingularPointsAreStoredWithoutAnError) {
  // For -1e8 the square plus 1 is 1e16 + 1, which rounds to 1e16 in a double. Its root is exactly
  // 1e8, and adding X leaves 0 for the logarithm.
  const struct {
    const char* name;
    OperationFn fn;
    Complex x;
  } cases[] = {
      {"atanh 1 divides by zero", tangent, {1, 0}},
      {"asinh of a large negative number cancels to log 0", sine, {-1e8, 0}},
  };
  for (const auto& c : cases) {
    const Complex got = run_with_prefix(c.fn, -1, c.x);
    // One part that is infinite or NaN is enough. The helper has already checked that no error was
    // reported.
    EXPECT_FALSE(std::isfinite(got.re) && std::isfinite(got.im)) << c.name;
  }
}

TEST_F(HyperbolicTest, LargeNegativeAsinhLosesAccuracyButStaysFinite) {
  const Complex got = run_with_prefix(sine, -1, {-1e5, 0});
  // The exact value is about -12.2060726. The expected one is 1.2e-6 away, more than the
  // tolerance, so a more accurate formula would fail here too: the test fixes the result of the
  // cancelling sum.
  EXPECT_NEAR(got.re, -12.2060738, 5e-7);
}

TEST_F(HyperbolicTest, DescriptionsAreThoseOfTheKeys) {
  const struct {
    OperationFn fn;
    int prefix;
    const char* description;
  } cases[] = {
      {sine, 1, "Sine           "},    {sine, -1, "Sine           "},
      {cosine, 1, "Cosine x       "},  {cosine, -1, "Cosine x       "},
      {tangent, 1, "Tangent x      "}, {tangent, -1, "Tangent x      "},
  };
  // The inverse functions show the same text as the direct ones, padded to 15 characters.
  for (const auto& c : cases) {
    std::string text;
    run_with_prefix(c.fn, c.prefix, {0.25, 0}, &text);
    EXPECT_EQ(text, c.description);
  }
}

TEST_F(HyperbolicTest, PrefixKeysOnlyArmThePrefix) {
  // Pressing h twice leaves the prefix at 1 and does not toggle it, and each of the two keys
  // replaces the other's prefix. X is compared bit by bit because these keys must not touch it.
  const struct {
    OperationFn fn;
    int before;
    int after;
    const char* description;
  } cases[] = {
      {hyperbolic_prefix_key, 0, 1, "Hyperbolic fnc."},
      {hyperbolic_prefix_key, 1, 1, "Hyperbolic fnc."},
      {inverse_hyperbolic_prefix_key, 1, -1, "Inv. hyperbolic"},
      {hyperbolic_prefix_key, -1, 1, "Hyperbolic fnc."},
  };
  for (const auto& c : cases) {
    calc->run.hyperbolic_prefix = static_cast<std::int16_t>(c.before);
    const Outcome out = run(c.fn, {2, 3}, {4, 5});
    EXPECT_EQ(calc->run.hyperbolic_prefix, c.after) << c.description;
    EXPECT_EQ(out.description, c.description);
    EXPECT_EQ(out.move, StackMove::Keep);
    EXPECT_EQ(bits(out.x.re), bits(2.0));
    EXPECT_EQ(bits(out.x.im), bits(3.0));
  }
}

TEST_F(HyperbolicTest, PrefixSurvivesOtherKeysUntilAFunctionRuns) {
  // Degrees mode is in force, yet 1 sinh is the sinh of one radian.
  press('h');
  type("0.5");
  press(keys::Enter);
  type("0.5");
  press('+');
  // The digits, Enter and the addition have all run by now, leaving 1 in X and the prefix still
  // armed.
  EXPECT_EQ(calc->run.hyperbolic_prefix, 1);
  press('s');
  EXPECT_NEAR(X().re, 1.1752011936438014, 1e-15);
  EXPECT_EQ(calc->run.hyperbolic_prefix, 0);
  EXPECT_EQ(screen_text(17, 46, 15), "Sine           ");

  // The Alt-H key. The 0.5 typed after it becomes the argument of the inverse tangent.
  press(keys::alt(35));
  EXPECT_EQ(screen_text(17, 46, 15), "Inv. hyperbolic");
  type("0.5");
  press('t');
  EXPECT_NEAR(X().re, 0.5493061443340549, 1e-15);
  EXPECT_EQ(screen_text(17, 46, 15), "Tangent x      ");
}

}  // namespace
}  // namespace velmor::testing
