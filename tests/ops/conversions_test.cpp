// Polar and rectangular coordinates in X and Y, and radians and degrees in X.
#include "support/operation_fixture.h"

#include <cmath>
#include <string>

#include "engine/key_table.h"
#include "ops/conversions.h"
#include "ops/time_conversions.h"
#include "ops/trigonometry.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

// Seeds the stack before an operation runs, because the coordinate conversions leave their results
// both in the returned outcome and in the stack entries, and the tests compare the two.
class ConversionsTest : public OperationTest {
 protected:
  // Puts x and y on the current stack as X and Y and runs the operation on their copies.
  Outcome run_on_stack(OperationFn fn, int mode, Complex x, Complex y) {
    entry(0) = x;
    entry(1) = y;
    const Outcome out = run_in_mode(fn, mode, x, y);
    EXPECT_EQ(out.move, StackMove::Keep);
    return out;
  }
};

// One point in both forms. For polar_to_rectangular x is the radius and y the angle in the unit of
// mode; rectangular_to_polar works the other way round. Radius 2 at 30 degrees wants 2 cos 30 =
// 1.732 and 2 sin 30 = 1.
struct CoordinateCase {
  const char* name;
  int mode;
  Complex x;
  Complex y;
  Complex want_x;
  Complex want_y;
};

void expect_near(const Complex& got, const Complex& want, const std::string& name) {
  const auto check = [&](double g, double w, const char* part) {
    // A wanted NaN needs its own branch, as EXPECT_NEAR fails on NaN even when both sides hold it.
    if (std::isnan(w)) {
      EXPECT_TRUE(std::isnan(g)) << name << " " << part;
    } else {
      // The tolerance is relative above one and absolute below: 135 allows 1.35e-11, while 0 still
      // allows 1e-13 instead of demanding an exact zero.
      EXPECT_NEAR(g, w, 1e-13 * std::fmax(1.0, std::fabs(w))) << name << " " << part;
    }
  };
  check(got.re, want.re, "re");
  check(got.im, want.im, "im");
}

TEST(ConversionKeys, EachCodeRunsItsConversion) {
  const struct {
    KeyCode key;
    OperationFn fn;
  } cases[] = {
      {'M', polar_to_rectangular}, {1050, rectangular_to_polar}, {'>', radians_to_degrees},
      {'<', degrees_to_radians},   {'\'', hours_to_hms},         {1120, hours_to_hms},
      {':', hms_to_hours},         {1124, hms_to_hours},
  };
  for (const auto& c : cases) EXPECT_EQ(find_operation(c.key), c.fn) << c.key;
}

TEST_F(ConversionsTest, PolarToRectangular) {
  const CoordinateCase cases[] = {
      {"2 at 30 deg", Degrees, {2, 0}, {30, 0}, {1.7320508075688772, 0}, {1, 0}},
      {"2 at 120 deg: left of the y axis",
       Degrees,
       {2, 0},
       {120, 0},
       {-1, 0},
       {1.7320508075688772, 0}},
      {"2 at 200 deg",
       Degrees,
       {2, 0},
       {200, 0},
       {-1.8793852415718162, 0},
       {-0.684040286651339, 0}},
      {"1 at 2+i rad: the complex cosine",
       Radians,
       {1, 0},
       {2, 1},
       {-0.64214812471552, -1.0686074213827783},
       {1.4031192506220405, -0.4890562590412937}},
      {"1 at pi/6 rad",
       Radians,
       {1, 0},
       {0.5235987755982989, 0},
       {0.8660254037844386, 0},
       {0.5, 0}},
      {"1 at 50 grads", Grads, {1, 0}, {50, 0}, {0.7071067811865476, 0}, {0.7071067811865476, 0}},
      {"unknown mode is radians",
       5,
       {1, 0},
       {0.5235987755982989, 0},
       {0.8660254037844386, 0},
       {0.5, 0}},
  };
  for (const auto& c : cases) {
    const Outcome out = run_on_stack(polar_to_rectangular, c.mode, c.x, c.y);
    EXPECT_EQ(out.description, "->Rectilinear  ");
    EXPECT_EQ(out.error, NoError) << c.name;
    expect_near(out.x, c.want_x, c.name);
    expect_near(out.y, c.want_y, c.name);
    // The returned values may be off by the tolerance above, but the stack has to hold the same
    // doubles bit for bit.
    EXPECT_EQ(bits(entry(0).re), bits(out.x.re)) << c.name;
    EXPECT_EQ(bits(entry(1).re), bits(out.y.re)) << c.name;
    EXPECT_EQ(bits(entry(1).im), bits(out.y.im)) << c.name;
  }
}

// The angle has to come from both signs, not from the quotient alone: for (-1, 1) the arctangent
// of y/x is -45 degrees, while 135 is wanted. A zero x gives plus or minus a quarter turn, and the
// origin gives angle 0 without an error.
TEST_F(ConversionsTest, RectangularToPolar) {
  const CoordinateCase cases[] = {
      {"3, 4 deg", Degrees, {3, 0}, {4, 0}, {5, 0}, {53.13010235415596, 0}},
      {"-1, 1 deg keeps the quadrant", Degrees, {-1, 0}, {1, 0}, {1.4142135623730951, 0}, {135, 0}},
      {"-3, -4 deg", Degrees, {-3, 0}, {-4, 0}, {5, 0}, {-126.86989764584402, 0}},
      {"1, 1 rad", Radians, {1, 0}, {1, 0}, {1.4142135623730951, 0}, {0.7853981633974483, 0}},
      {"1, 1 grads", Grads, {1, 0}, {1, 0}, {1.4142135623730951, 0}, {50, 0}},
      {"0, 3: on the y axis", Degrees, {0, 0}, {3, 0}, {3, 0}, {90, 0}},
      {"0, -2 rad", Radians, {0, 0}, {-2, 0}, {2, 0}, {-1.5707963267948966, 0}},
      {"0, 0", Degrees, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    const Outcome out = run_on_stack(rectangular_to_polar, c.mode, c.x, c.y);
    EXPECT_EQ(out.description, "->Polar coords.");
    EXPECT_EQ(out.error, NoError) << c.name;
    expect_near(out.x, c.want_x, c.name);
    expect_near(out.y, c.want_y, c.name);
    EXPECT_EQ(bits(entry(0).re), bits(out.x.re)) << c.name;
    EXPECT_EQ(bits(entry(1).re), bits(out.y.re)) << c.name;
  }
}

TEST_F(ConversionsTest, RoundTripGivesThePointBackInEveryQuadrant) {
  const struct {
    int mode;
    Complex x;
    Complex y;
  } cases[] = {
      {Degrees, {3, 0}, {-4, 0}}, {Degrees, {-3, 0}, {-4, 0}}, {Degrees, {-1, 0}, {1, 0}},
      {Grads, {0, 0}, {1, 0}},    {Radians, {-2, 1}, {1, 3}},  {Degrees, {1, -2}, {-3, 0.5}},
      {Radians, {0, 1}, {2, 0}},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.x.re) + "," + std::to_string(c.x.im) + " " +
                             std::to_string(c.y.re) + "," + std::to_string(c.y.im);
    run_on_stack(rectangular_to_polar, c.mode, c.x, c.y);
    // The polar pair is read back from the stack and turned again in the same mode; (-1, 1) in
    // degrees goes through 1.414 at 135. Both arguments are passed by value, so run_on_stack can
    // overwrite the entries it was given.
    const Outcome back = run_on_stack(polar_to_rectangular, c.mode, entry(0), entry(1));
    expect_near(back.x, c.x, name + " x");
    expect_near(back.y, c.y, name + " y");
  }
}

TEST_F(ConversionsTest, CoordinatesWithOnlyXInUseWriteYWithoutRaisingTheTop) {
  for (const OperationFn fn : {polar_to_rectangular, rectangular_to_polar}) {
    calc->stacks.zero_all();
    calc->stacks.set_top(0);
    entry(0) = {2, 0};
    // A marker above Y: it has to be still 7 afterwards, which shows that writing position 1
    // shifted nothing further up.
    entry(2) = {7, 0};
    const Outcome out = run(fn, entry(0), entry(1));
    EXPECT_EQ(top(), 0) << out.description;
    EXPECT_NEAR(entry(0).re, 2, 1e-15) << out.description;  // the radius of (2, 0) either way
    EXPECT_EQ(bits(entry(1).re), bits(out.y.re)) << out.description;
    EXPECT_EQ(bits(entry(2).re), bits(7.0)) << out.description;
  }
}

TEST_F(ConversionsTest, AngleConversionsIgnoreTheMode) {
  const struct {
    const char* name;
    OperationFn fn;
    Complex x;
    Complex want;
    const char* description;
  } cases[] = {
      {"> 1", radians_to_degrees, {1, 0}, {57.2957795130823, 0}, "Radians->Deg   "},
      {"> i", radians_to_degrees, {0, 1}, {0, 57.2957795130823}, "Radians->Deg   "},
      {"< 1", degrees_to_radians, {1, 0}, {0.0174532925199433, 0}, "Deg->Radians   "},
      {"< -i", degrees_to_radians, {0, -1}, {0, -0.0174532925199433}, "Deg->Radians   "},
  };
  // The wanted bits are the same in the three modes, and the 9 in Y must survive, since these
  // conversions work on X alone.
  for (const int mode : {Degrees, Radians, Grads}) {
    for (const auto& c : cases) {
      const Outcome out = run_on_stack(c.fn, mode, c.x, {9, 9});
      EXPECT_EQ(out.description, c.description);
      EXPECT_EQ(bits(out.x.re), bits(c.want.re)) << c.name << " mode " << mode;
      EXPECT_EQ(bits(out.x.im), bits(c.want.im)) << c.name << " mode " << mode;
      EXPECT_EQ(bits(out.y.re), bits(9.0)) << c.name;
    }
  }
}

// The factors 0.0174532925199433 and 57.2957795130823 are rounded, and their product falls just
// short of one. The exact double is pinned, so a factor with more digits may break this test.
TEST_F(ConversionsTest, DegreesToRadiansAndBackIsNotQuiteOne) {
  type("1");
  press('<');
  press('>');
  EXPECT_EQ(bits(X().re), bits(0.9999999999999999));
  EXPECT_EQ(screen_text(17, 46, 15), "Radians->Deg   ");
}

TEST_F(ConversionsTest, PolarKeyReplacesXAndYInPlace) {
  // Default degrees mode: 120 Enter 2 M.
  type("120");
  press(keys::Enter);
  type("2");
  // Taken once both numbers are in: the angle 120 went to Y with Enter and the radius 2 is X, so M
  // has to give 2 cos 120 = -1 and 2 sin 120 = 1.732 at the same depth.
  const int before = top();
  press('M');
  EXPECT_NEAR(X().re, -1, 1e-15);
  EXPECT_NEAR(Y().re, 1.7320508075688772, 1e-15);
  EXPECT_EQ(top(), before);
  EXPECT_EQ(screen_text(17, 46, 15), "->Rectilinear  ");
}

}  // namespace
}  // namespace velmor::testing
