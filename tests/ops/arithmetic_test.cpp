// The arithmetic keys: results to the bit, zero tests, stack moves and descriptions.
#include "support/operation_fixture.h"

#include <bit>

#include "ops/arithmetic.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

using ArithmeticTest = OperationTest;

TEST_F(ArithmeticTest, ResultsAndErrors) {
  // Rows list Y before X, then the expected X and error code, while run takes X first. In the
  // subtract row Y is (7,1) and X is (2,3), giving (5,-2). A divisor counts as zero only when both
  // parts are zero of either sign, and then X stays as it was, signs included. NaN is not zero and
  // goes through.
  const ExactCase cases[] = {
      {"add", add_xy, {1, 2}, {3, -5}, {4, -3}, 0},
      {"subtract is y-x", subtract_yx, {7, 1}, {2, 3}, {5, -2}, 0},
      {"multiply", multiply_xy, {1, 2}, {3, 4}, {-5, 10}, 0},
      {"divide is y/x", divide_yx, {2, 0}, {7, 0}, {2.0 / 7.0, 0}, 0},
      {"divide complex", divide_yx, {1, 2}, {3, 4}, {0.44, 0.08}, 0},
      {"divide by (0,-0)", divide_yx, {5, 1}, {0, -0.0}, {0, -0.0}, DivisionByZero},
      {"divide by (-0,0)", divide_yx, {5, 1}, {-0.0, 0}, {-0.0, 0}, DivisionByZero},
      {"divide by (-0,5)", divide_yx, {10, 0}, {-0.0, 5}, {0, -2}, 0},
      {"divide by NaN goes ahead", divide_yx, {1, 0}, {NaN, 0}, {NaN, NaN}, 0},
      {"change sign of zero", change_sign, {9, 9}, {0, 0}, {-0.0, -0.0}, 0},
      {"change sign", change_sign, {9, 9}, {-3, 2.5}, {3, -2.5}, 0},
      {"abs (3,4)", absolute_value, {}, {3, 4}, {5, 0}, 0},
      {"abs (0,-7)", absolute_value, {}, {0, -7}, {7, 0}, 0},
      {"abs (-2,-0)", absolute_value, {}, {-2, -0.0}, {2, 0}, 0},
      {"reciprocal (0,2)", reciprocal, {}, {0, 2}, {0, -0.5}, 0},
      {"reciprocal (4,0)", reciprocal, {}, {4, 0}, {0.25, -0.0}, 0},
      {"reciprocal (3,4)", reciprocal, {}, {3, 4}, {0.12, -0.16}, 0},
      {"reciprocal of (0,-0)", reciprocal, {}, {0, -0.0}, {0, -0.0}, DivisionByZero},
      {"reciprocal of (-0,5)", reciprocal, {}, {-0.0, 5}, {-0.0, -0.2}, 0},
      {"sqrt (-4,0)", square_root, {}, {-4, 0}, {0, 2}, 0},
      // The imaginary part's sign carries into the real part: -0, which is still zero.
      {"sqrt (-4,-0)", square_root, {}, {-4, -0.0}, {-0.0, 2}, 0},
      {"sqrt (0,2)", square_root, {}, {0, 2}, {1, 1}, 0},
      {"sqrt (0,-2)", square_root, {}, {0, -2}, {1, -1}, 0},
      {"sqrt (-0,-0)", square_root, {}, {-0.0, -0.0}, {0, 0}, 0},
      {"square", square_x, {}, {1, 2}, {-3, 4}, 0},
      {"x percent of y", percent_of_y, {200, 0}, {15, 0}, {30, 0}, 0},
      {"x percent of complex y", percent_of_y, {0, 200}, {15, 0}, {0, 30}, 0},
      {"percent difference", percent_difference, {50, 0}, {75, 0}, {-50, 0}, 0},
      {"percent difference y zero",
       percent_difference,
       {0, -0.0},
       {75, 1},
       {75, 1},
       DivisionByZero},
      {"percent difference y (0,5) is not zero", percent_difference, {0, 5}, {0, 0}, {100, 0}, 0},
      {"percent difference y NaN", percent_difference, {NaN, 0}, {75, 0}, {NaN, NaN}, 0},
  };
  for (const ExactCase& c : cases) {
    // Every row shares the checks below, so the trace is what names the failing row.
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.fn, c.x, c.y);
    expect_same(c.want, out.x);
    EXPECT_EQ(out.error, c.error);
  }
}

// Only the top bit may change, so 7FF8 becomes FFF8 and the 123 payload stays. Computing 0 - x
// would not do: it gives +0 for a zero and need not flip a NaN's sign.
TEST_F(ArithmeticTest, ChangeSignKeepsTheNaNPayload) {
  const double payload = std::bit_cast<double>(0x7FF8000000000123u);
  const Outcome out = run(change_sign, {payload, payload}, {});
  EXPECT_EQ(bits(out.x.re), 0xFFF8000000000123u);
  EXPECT_EQ(bits(out.x.im), 0xFFF8000000000123u);
}

TEST_F(ArithmeticTest, DescriptionsAndStackMoves) {
  // The texts are padded to 15 characters, the width the key test below reads from the screen.
  // Both percent operations read Y yet keep it on the stack, unlike the four that drop it.
  const DescriptionRow rows[] = {
      {add_xy, "Add x+y        ", StackMove::Drop},
      {subtract_yx, "Subtract y-x   ", StackMove::Drop},
      {multiply_xy, "Multiply x*y   ", StackMove::Drop},
      {divide_yx, "Divide y/x     ", StackMove::Drop},
      {change_sign, "Change x sign  ", StackMove::Keep},
      {absolute_value, "Absolute value ", StackMove::Keep},
      {reciprocal, "1/x            ", StackMove::Keep},
      {square_root, "Square root x  ", StackMove::Keep},
      {square_x, "Square of x    ", StackMove::Keep},
      {percent_of_y, "x percent of y ", StackMove::Keep},
      {percent_difference, "% difference   ", StackMove::Keep},
  };
  expect_descriptions(rows, {2, 3}, {4, 1});
  // A failing divide still consumes Y.
  EXPECT_EQ(run(divide_yx, {0, 0}, {4, 1}).move, StackMove::Drop);
}

TEST_F(ArithmeticTest, SmithDivisionDoesNotOverflowOnLargeDivisors) {
  // |d|^2 would overflow to infinity and give 0; the scaled form keeps the quotient.
  const Outcome out = run(divide_yx, {1e300, 1e300}, {1, 1});
  // Scaling by the ratio of the parts, 1, gives 2 / 2e300 without forming 1e600. That quotient may
  // differ from the literal 1e-300 in the last bit, so the check allows a few units there; the
  // imaginary part, 1 - 1 over the same divisor, is exact.
  EXPECT_DOUBLE_EQ(out.x.re, 1e-300);
  EXPECT_EQ(out.x.im, 0);
}

TEST_F(ArithmeticTest, KeysSubtractAndDivideYByX) {
  type("7");
  press(keys::Enter);
  type("2");
  press('-');
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(screen_text(17, 46, 15), "Subtract y-x   ");

  // Typing now lifts the result 5 onto the stack, which holds 0, 5 and 2 when the division runs.
  // Dropping the 2 leaves 5 as Y.
  type("2");
  press(keys::Enter);
  type("7");
  press('/');
  EXPECT_EQ(bits(X().re), bits(2.0 / 7.0));
  EXPECT_EQ(Y().re, 5);
}

TEST_F(ArithmeticTest, KeyDivideByZeroRestoresDivisorAndDropsY) {
  type("5");
  press(keys::Enter);
  type("0");
  // Must be queued before the divide key is pressed, because the error box takes its key within
  // that press. The keys_left check at the end proves it was consumed.
  queue(keys::Enter);  // dismisses the error box
  press('/');
  EXPECT_EQ(X().re, 0);
  EXPECT_EQ(top(), 1);  // only the 0 X started with is under it
  EXPECT_EQ(Y().re, 0);
  EXPECT_EQ(calc->run.error_code, DivisionByZero);
  EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(ArithmeticTest, KeyPercentLeavesYAndPercentDifferenceChecksY) {
  type("200");
  press(keys::Enter);
  type("15");
  press('%');
  EXPECT_EQ(X().re, 30);
  EXPECT_EQ(Y().re, 200);

  press('C');
  type("50");
  press(keys::Enter);
  type("75");
  // Y is the base: (50 - 75) / 50 * 100 is -50. With the operands swapped the result would be
  // about 33.3.
  press(keys::CtrlD);
  EXPECT_EQ(X().re, -50);
  EXPECT_EQ(Y().re, 50);

  press('C');
  type("75");
  queue(keys::Enter);
  press('d');  // Y is the 0 under a cleared stack
  EXPECT_EQ(calc->run.error_code, DivisionByZero);
  EXPECT_EQ(X().re, 75);
}

TEST_F(ArithmeticTest, KeyChangeSignOnAStoredZero) {
  press(keys::Enter);  // not typing, so y reaches the operation
  press('y');
  // -0 == 0 holds for doubles, so only the bit patterns show that the sign changed.
  EXPECT_EQ(bits(X().re), bits(-0.0));
  EXPECT_EQ(bits(X().im), bits(-0.0));
  press('l');  // the second binding of the same case flips the imaginary part back
  EXPECT_EQ(bits(X().im), bits(0.0));
}

}  // namespace
}  // namespace velmor::testing
