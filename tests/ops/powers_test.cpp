// The power and logarithm keys: real shortcut, overflow bound, branch cuts and base 10.
#include "support/operation_fixture.h"

#include <cmath>
#include <utility>

#include "ops/powers.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

constexpr double PiValue = 3.141592653589793;
// sin of the double nearest pi: pi less that double.
constexpr double SinPi = 1.2246467991473532e-16;

using PowersTest = OperationTest;

TEST_F(PowersTest, ExactResultsInRealMode) {
  const ExactCase cases[] = {
      {"2^10", power_y_to_x, {2, 0}, {10, 0}, {1024, 0}, 0},
      {"i^2 takes the complex path", power_y_to_x, {0, 1}, {2, 0}, {-1, SinPi}, 0},
      {"(-8)^0.5 on the shortcut", power_y_to_x, {-8, 0}, {0.5, 0}, {NaN, 0}, 0},
      {"anything^0", power_y_to_x, {3, 4}, {0, 0}, {1, 0}, 0},
      {"shortcut keeps a tiny X.im", power_y_to_x, {2, 1e-60}, {3, -1e-51}, {8, -1e-51}, 0},
      {"e^-1000", exp_x, {}, {-1000, 0}, {0, 0}, 0},
      {"e^0", exp_x, {}, {0, 0}, {1, 0}, 0},
      {"e^(i pi)", exp_x, {}, {0, PiValue}, {-1, SinPi}, 0},
      {"e^230", exp_x, {}, {230, 0}, {230, 0}, Overflow},
      {"e^(230 i)", exp_x, {}, {0, 230}, {0, 230}, Overflow},
      {"e^NaN", exp_x, {}, {NaN, 0}, {NaN, 0}, Overflow},
      {"e^(i NaN)", exp_x, {}, {1, NaN}, {1, NaN}, Overflow},
      {"10^2", ten_to_x, {}, {2, 0}, {100, 0}, 0},
      {"10^0", ten_to_x, {}, {0, 0}, {1, 0}, 0},
      {"10^(-0,-0)", ten_to_x, {}, {-0.0, -0.0}, {1, 0}, 0},
      {"ln -1", natural_log, {}, {-1, 0}, {0, PiValue}, 0},
      {"ln (-1,-0)", natural_log, {}, {-1, -0.0}, {0, -PiValue}, 0},
      {"ln 1", natural_log, {}, {1, 0}, {0, 0}, 0},
      {"ln 0", natural_log, {}, {0, 0}, {-Inf, 0}, 0},
      {"log10 100", log10_x, {}, {100, 0}, {2, 0}, 0},
      {"log10 -100", log10_x, {}, {-100, 0}, {2, PiValue * 0.4342944819032518}, 0},
      // The two factors as given, not a division by ln 10: the last bit differs here.
      {"log10 (1,2)", log10_x, {}, {1, 2}, {0.3494850021680094, 0.4808285787842341}, 0},
      {"log10 0", log10_x, {}, {0, 0}, {-Inf, 0}, 0},
      {"log10 of a huge modulus", log10_x, {}, {1e200, 0}, {Inf, 0}, 0},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.fn, c.x, c.y);
    expect_same(c.want, out.x);
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.move, StackMove::Keep);
  }
}

TEST_F(PowersTest, ApproximateResults) {
  struct Near {
    const char* name;
    OperationFn fn;
    Complex y;
    Complex x;
    Complex want;
  };
  const Near cases[] = {
      {"e^229.9", exp_x, {}, {229.9, 0}, {6.987171281551328e99, 0}},
      {"e^(1+i)", exp_x, {}, {1, 1}, {1.4686939399158851, 2.2873552871788423}},
      {"10^i", ten_to_x, {}, {0, 1}, {-0.66820151019031295, 0.74398033695749319}},
      {"10^-1", ten_to_x, {}, {-1, 0}, {0.1, 0}},
      {"i^i", power_y_to_x, {0, 1}, {0, 1}, {0.20787957635076193, 0}},
      {"ln i", natural_log, {}, {0, 1}, {0, PiValue / 2}},
      {"log10 of 10i", log10_x, {}, {0, 10}, {1, 0.68218817692092067}},
  };
  for (const Near& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.fn, c.x, c.y);
    const double scale = std::fabs(c.want.re) + std::fabs(c.want.im);
    EXPECT_NEAR(out.x.re, c.want.re, 1e-13 * scale);
    EXPECT_NEAR(out.x.im, c.want.im, 1e-13 * scale);
    EXPECT_EQ(out.error, 0);
  }
}

TEST_F(PowersTest, ShortcutNeedsBothImaginaryPartsBelowTheThreshold) {
  // Y.im of exactly 1e-50 is not below it: the complex path gives a small imaginary part.
  const Outcome out = run(power_y_to_x, {10, 0}, {2, 1e-50});
  EXPECT_EQ(out.x.re, 1024);
  EXPECT_GT(out.x.im, 0);
  EXPECT_LT(out.x.im, 1e-45);
  // A NaN imaginary part fails the test too, so the complex power runs and spreads the NaN.
  EXPECT_TRUE(std::isnan(run(power_y_to_x, {10, 0}, {2, NaN}).x.re));
}

TEST_F(PowersTest, ImaginaryModeAlwaysTakesTheComplexPower) {
  calc->run.imaginary_mode = true;
  // A shortcut on the imaginary parts would give (10, 0^0) = (10, 1).
  const Outcome two = run(power_y_to_x, {10, 0}, {2, 0});
  EXPECT_EQ(two.x.re, 1024);
  EXPECT_EQ(two.x.im, 0);
  // The square root of -8 comes out as a complex root, not a NaN.
  const Outcome root = run(power_y_to_x, {0.5, 0}, {-8, 0});
  EXPECT_NEAR(root.x.re, 0, 1e-15);
  EXPECT_EQ(root.x.im, std::sqrt(8.0));
}

TEST_F(PowersTest, Descriptions) {
  const std::pair<OperationFn, const char*> rows[] = {
      {power_y_to_x, "y to the powr.x"}, {exp_x, "exponential    "},
      {ten_to_x, "10 to the x    "},     {natural_log, "ln(x) base e   "},
      {log10_x, "log(x) base 10 "},
  };
  for (const auto& [fn, text] : rows) EXPECT_EQ(run(fn, {3, 0}, {2, 0}).description, text);
  EXPECT_EQ(run(exp_x, {500, 0}, {}).description, "exponential    ");
}

TEST_F(PowersTest, KeyPowerLeavesYOnTheStack) {
  type("2");
  press(keys::Enter);
  type("10");
  press('W');
  EXPECT_EQ(X().re, 1024);
  EXPECT_EQ(Y().re, 2);
  EXPECT_EQ(top(), 2);
}

TEST_F(PowersTest, KeyExpOverflowKeepsX) {
  type("230");
  queue(keys::Enter);
  press('E');
  EXPECT_EQ(calc->run.error_code, Overflow);
  EXPECT_EQ(X().re, 230);
  EXPECT_EQ(platform.keys_left(), 0u);
  type("100");
  press(keys::alt(38));
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(Y().re, 230);
}

}  // namespace
}  // namespace velmor::testing
