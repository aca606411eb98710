// The angle mode keys, sine, cosine and tangent, their inverses and the life of the prefix.
#include "support/operation_fixture.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/key_table.h"
#include "ops/complex_math.h"
#include "ops/hyperbolic.h"
#include "ops/trigonometry.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

using TrigTest = OperationTest;

// The patterns pin the last bit because exact results further down depend on it: arc cosine of -1
// is pi times the degrees factor and must come out as 179.99999999999994, not 180.
TEST(TrigConstants, FactorsAreTheFixedDoubles) {
  const struct {
    const char* name;
    double value;
    std::uint64_t pattern;
  } cases[] = {
      {"degrees to radians", DegreesToRadians, 0x3F91DF46A2529D3A},
      {"grads to radians", GradsToRadians, 0x3F9015BF92172723},
      {"radians to degrees", RadiansToDegrees, 0x404CA5DC1A63C1F5},
      {"radians to grads", RadiansToGrads, 0x404FD4BBAB8B4947},
      {"real shortcut threshold", RealShortcutThreshold, 0x358DEE7A4AD4B81F},
  };
  for (const auto& c : cases) EXPECT_EQ(bits(c.value), c.pattern) << c.name;
}

TEST(TrigKeys, EachCodeRunsItsFunction) {
  const struct {
    KeyCode key;
    OperationFn fn;
  } cases[] = {
      {'u', degrees_mode},
      {'i', radians_mode},
      {'o', grads_mode},
      {'s', sine},
      {'f', cosine},
      {3033, cosine},
      {'t', tangent},
      {1031, arc_sine},
      {1033, arc_cosine},
      {1020, arc_tangent},
      {'h', hyperbolic_prefix_key},
      {1035, inverse_hyperbolic_prefix_key},
  };
  for (const auto& c : cases) EXPECT_EQ(find_operation(c.key), c.fn) << c.key;
}

TEST_F(TrigTest, ModeKeysSetTheModeAndRedrawTheIndicator) {
  const struct {
    OperationFn fn;
    int from;
    int mode;
    const char* description;
    const char* indicator;
  } cases[] = {
      {degrees_mode, Radians, Degrees, "Degrees mode   ", "DEG "},
      {radians_mode, Grads, Radians, "Radians mode   ", "RAD "},
      {grads_mode, Degrees, Grads, "Grads mode     ", "GRAD"},
      {radians_mode, Radians, Radians, "Radians mode   ", "RAD "},  // already in force
  };
  for (const auto& c : cases) {
    // Painted over first so that the row whose mode is already in force still proves a redraw. The
    // indicators are four characters wide, which lets DEG and RAD wipe out the last letter of
    // GRAD.
    calc->screen.write_string_at(17, 8, "XXXX");
    const Outcome out = run_in_mode(c.fn, c.from, {1.25, -2});
    EXPECT_EQ(calc->settings.deg_mode, c.mode) << c.description;
    EXPECT_EQ(out.description, c.description);
    EXPECT_EQ(screen_text(17, 8, 4), c.indicator) << c.description;
    EXPECT_EQ(bits(out.x.re), bits(1.25));
    EXPECT_EQ(bits(out.x.im), bits(-2.0));
    EXPECT_EQ(out.move, StackMove::Keep);
  }
}

struct Expect {
  Complex value;
  double tolerance;  // 0: the very bits
};

// Checks the two parts separately. NaN is tested first because neither a bit comparison nor a
// tolerance fits it: NaN has many bit patterns and is near nothing. With tolerance 0 the sign of a
// zero counts too.
void expect_value(const Complex& got, const Expect& want, const std::string& name) {
  const auto check = [&](double g, double w, const char* part) {
    if (std::isnan(w)) {
      EXPECT_TRUE(std::isnan(g)) << name << " " << part;
    } else if (want.tolerance == 0) {
      EXPECT_EQ(bits(g), bits(w)) << name << " " << part << " " << g;
    } else {
      EXPECT_NEAR(g, w, want.tolerance) << name << " " << part;
    }
  };
  check(got.re, want.value.re, "re");
  check(got.im, want.value.im, "im");
}

// One function run on x in an angle mode, and the value it should leave.
struct ModeCase {
  const char* name;
  OperationFn fn;
  // A plain int, so that a row can hold a number such as 7 or 9 that selects no factor.
  int mode;
  Complex x;
  Expect want;
};

// The mode factor multiplies both parts of X before the function runs, so 90i in degrees becomes i
// times pi/2 and its sine i sinh(pi/2). In the complex formula the imaginary part of cosine is
// -sin(a) sinh(b), which for 1 + 0i is -0.0; the exact row expects that sign.
TEST_F(TrigTest, ForwardFunctionsScaleTheArgumentByTheMode) {
  const ModeCase cases[] = {
      {"sin 30 deg", sine, Degrees, {30, 0}, {{0.5, 0}, 1e-15}},
      {"sin 100 grads", sine, Grads, {100, 0}, {{1, 0}, 1e-15}},
      {"sin 1 rad", sine, Radians, {1, 0}, {{std::sin(1.0), 0}, 0}},
      {"cos 1 rad", cosine, Radians, {1, 0}, {{std::cos(1.0), -0.0}, 0}},
      {"tan 1 rad", tangent, Radians, {1, 0}, {{std::tan(1.0), 0}, 1e-15}},
      {"tan 45 deg", tangent, Degrees, {45, 0}, {{1, 0}, 1e-15}},
      {"unknown mode applies no factor", sine, 7, {1, 0}, {{std::sin(1.0), 0}, 0}},
      {"sin(1+i)", sine, Radians, {1, 1}, {{1.2984575814159773, 0.6349639147847361}, 1e-15}},
      {"cos(1+i)", cosine, Radians, {1, 1}, {{0.8337300251311491, -0.9888977057628651}, 1e-15}},
      {"tan(1+i)", tangent, Radians, {1, 1}, {{0.2717525853195117, 1.0839233273386946}, 1e-15}},
      {"sin(i) in degrees scales the imaginary part",
       sine,
       Degrees,
       {0, 90},
       {{0, std::sinh(90 * DegreesToRadians)}, 0}},
  };
  for (const auto& c : cases) {
    const Outcome out = run_in_mode(c.fn, c.mode, c.x, {5, 6});
    expect_value(out.x, c.want, c.name);
    EXPECT_EQ(out.error, NoError) << c.name;
    EXPECT_EQ(out.move, StackMove::Keep) << c.name;
    EXPECT_EQ(bits(out.y.re), bits(5.0)) << c.name;
  }
}

TEST_F(TrigTest, CosineOfNinetyDegreesIsNotQuiteZero) {
  // 90 times the degrees factor lands a little above pi/2.
  const Outcome out = run_in_mode(cosine, Degrees, {90, 0});
  // The double nearest pi/2 has a cosine of about 6.1e-17. The product lies two doubles higher,
  // each step 2.2e-16, which gives about -3.8e-16, so the bounds admit that product and not its
  // neighbours.
  EXPECT_LT(out.x.re, -3.7e-16);
  EXPECT_GT(out.x.re, -3.9e-16);
}

// This is the double nearest pi/2, about 6.1e-17 short of it, so the tangent is finite, near
// 1.6e16. The fabs leaves its sign open.
TEST_F(TrigTest, TangentAtItsPoleIsStoredWithoutAnError) {
  const Outcome out = run_in_mode(tangent, Radians, {1.5707963267948966, 0});
  EXPECT_GT(std::fabs(out.x.re), 1e15);
  EXPECT_EQ(out.error, NoError);
}

// Here the factor multiplies the result, and both parts of it, as the asin(0.5+0.5i) row in
// degrees shows. The exact rows keep the rounding of that product: 199.9999999999999 grads for pi.
// Arc tangent accepts 1e300, where arc sine and arc cosine take no part beyond 1 in size.
TEST_F(TrigTest, InverseFunctionsScaleTheResultByTheMode) {
  const ModeCase cases[] = {
      {"acos -1 deg", arc_cosine, Degrees, {-1, 0}, {{179.99999999999994, 0}, 0}},
      {"acos -1 grads", arc_cosine, Grads, {-1, 0}, {{199.9999999999999, 0}, 0}},
      {"acos -1 rad", arc_cosine, Radians, {-1, 0}, {{3.141592653589793, 0}, 0}},
      {"acos 1", arc_cosine, Degrees, {1, 0}, {{0, 0}, 0}},
      {"asin 1 deg", arc_sine, Degrees, {1, 0}, {{89.99999999999997, 0}, 0}},
      {"asin -1 rad", arc_sine, Radians, {-1, 0}, {{-1.5707963267948966, 0}, 0}},
      {"atan 1 rad", arc_tangent, Radians, {1, 0}, {{0.7853981633974483, 0}, 0}},
      {"atan 1 grads", arc_tangent, Grads, {1, 0}, {{50, 0}, 1e-13}},
      {"atan 1e300 has no domain", arc_tangent, Radians, {1e300, 0}, {{1.5707963267948966, 0}, 0}},
      {"unknown mode applies no factor", arc_sine, 9, {1, 0}, {{1.5707963267948966, 0}, 0}},
      {"asin(0.5+0.5i)",
       arc_sine,
       Radians,
       {0.5, 0.5},
       {{0.4522784471511907, 0.5306375309525178}, 1e-15}},
      {"acos(0.5+0.5i)",
       arc_cosine,
       Radians,
       {0.5, 0.5},
       {{1.1185178796437059, -0.5306375309525178}, 1e-15}},
      {"atan(1+i)",
       arc_tangent,
       Radians,
       {1, 1},
       {{1.0172219678978514, 0.4023594781085251}, 1e-15}},
      {"asin(0.5+0.5i) deg",
       arc_sine,
       Degrees,
       {0.5, 0.5},
       {{0.4522784471511907 * RadiansToDegrees, 0.5306375309525178 * RadiansToDegrees}, 1e-13}},
  };
  for (const auto& c : cases) {
    const Outcome out = run_in_mode(c.fn, c.mode, c.x);
    expect_value(out.x, c.want, c.name);
    EXPECT_EQ(out.error, NoError) << c.name;
    EXPECT_EQ(out.move, StackMove::Keep) << c.name;
  }
}

// Each part of X has to lie between -1 and 1, ends included, since 1 and -1 pass in the test
// above. The next double below -1 is refused, and so is 2i, though its arc sine exists. NaN is
// refused as well.
TEST_F(TrigTest, ArcSineAndArcCosineRefuseArgumentsOutsideTheUnitSquare) {
  const struct {
    OperationFn fn;
    Complex x;
  } cases[] = {
      {arc_sine, {1.5, 0}},  {arc_sine, {0, 2}},     {arc_sine, {-1.0000000000000002, 0}},
      {arc_sine, {NaN, 0}},  {arc_sine, {0, NaN}},   {arc_cosine, {1.5, 0}},
      {arc_cosine, {0, -2}}, {arc_cosine, {NaN, 0}},
  };
  for (const auto& c : cases) {
    const Outcome out = run_in_mode(c.fn, Degrees, c.x);
    EXPECT_EQ(out.error, BadTrigArgument) << out.description << c.x.re << "," << c.x.im;
    EXPECT_EQ(bits(out.x.re), bits(c.x.re));
    EXPECT_EQ(bits(out.x.im), bits(c.x.im));
  }
}

TEST_F(TrigTest, ComplexYSendsARealXDownTheComplexPath) {
  // The shortcut changes only the real part, so X's tiny imaginary part comes back as it was;
  // the complex path works it out afresh.
  const double tiny = 1e-51;
  const struct {
    OperationFn fn;
    double real_inverse;
  } cases[] = {
      {arc_sine, std::asin(0.5)}, {arc_cosine, std::acos(0.5)}, {arc_tangent, std::atan(0.5)}};
  for (const auto& c : cases) {
    // The two runs differ only in Y's imaginary part, 0 here and 1e-3 below, so that alone picks
    // the path.
    const Outcome shortcut = run_in_mode(c.fn, Radians, {0.5, tiny}, {3, 0});
    EXPECT_EQ(bits(shortcut.x.re), bits(c.real_inverse)) << shortcut.description;
    EXPECT_EQ(bits(shortcut.x.im), bits(tiny)) << shortcut.description;

    const Outcome complex = run_in_mode(c.fn, Radians, {0.5, tiny}, {3, 1e-3});
    EXPECT_NEAR(complex.x.re, c.real_inverse, 1e-15) << complex.description;
    // The true imaginary parts are tiny times the derivative at 0.5: about 1.15e-51 for arc sine,
    // -1.15e-51 for arc cosine and 8e-52 for arc tangent. None equals tiny, so an unchanged part
    // means the shortcut was taken.
    EXPECT_NE(bits(complex.x.im), bits(tiny)) << complex.description;
    EXPECT_LT(std::fabs(complex.x.im), 1e-15) << complex.description;
  }
}

TEST_F(TrigTest, ImaginaryModeTakesTheFullComplexInverse) {
  // The part on show is the imaginary one; treating it as a real angle would mean nothing.
  calc->run.imaginary_mode = true;
  const struct {
    const char* name;
    OperationFn fn;
    Complex x;
    Expect want;
  } cases[] = {
      {"atan(0.5i) = i atanh 0.5", arc_tangent, {0, 0.5}, {{0, 0.5493061443340549}, 1e-15}},
      {"asin(0.5i) = i asinh 0.5", arc_sine, {0, 0.5}, {{0, 0.48121182505960347}, 1e-15}},
      {"asin 0.5 with no imaginary part", arc_sine, {0.5, 0}, {{0.5235987755982989, 0}, 1e-15}},
      {"acos 0", arc_cosine, {0, 0}, {{1.5707963267948966, 0}, 1e-15}},
  };
  for (const auto& c : cases) {
    // A real shortcut would leave the imaginary 0.5 as it was; 0.549 and 0.481 come out because
    // the complex formula works on it.
    const Outcome out = run_in_mode(c.fn, Radians, c.x);
    expect_value(out.x, c.want, c.name);
    EXPECT_EQ(out.error, NoError) << c.name;
  }
}

TEST_F(TrigTest, ArcTangentOfIIsStoredWithoutAnError) {
  const Outcome out = run_in_mode(arc_tangent, Radians, {0, 1});
  // Arc tangent has a logarithmic singularity at i, so at least one part is infinite or NaN; the
  // test does not say which.
  EXPECT_FALSE(std::isfinite(out.x.re) && std::isfinite(out.x.im));
  EXPECT_EQ(out.error, NoError);
}

// The two refusals differ: arc sine leaves the prefix standing, arc cosine clears it.
// KeysThroughTheMainLoop relies on the arc sine half.
TEST_F(TrigTest, EachFunctionUsesUpThePrefixExceptARefusedArcSine) {
  const struct {
    const char* name;
    OperationFn fn;
    Complex x;
    // A flag, not the prefix itself: 0 for cleared, 1 for left as it was, whichever sign it had.
    int prefix_after;
  } cases[] = {
      {"s", sine, {1, 0}, 0},
      {"f", cosine, {1, 0}, 0},
      {"t", tangent, {1, 0}, 0},
      {"Alt-S", arc_sine, {0.5, 0}, 0},
      {"Alt-F", arc_cosine, {0.5, 0}, 0},
      {"Alt-T", arc_tangent, {0.5, 0}, 0},
      {"refused Alt-S", arc_sine, {1.5, 0}, 1},
      {"refused Alt-F", arc_cosine, {1.5, 0}, 0},
  };
  for (const int prefix : {1, -1}) {
    for (const auto& c : cases) {
      // Set again for each row, because a row that clears it would leave nothing for the next to
      // use up.
      calc->run.hyperbolic_prefix = static_cast<std::int16_t>(prefix);
      run_in_mode(c.fn, Radians, c.x);
      EXPECT_EQ(calc->run.hyperbolic_prefix, c.prefix_after == 0 ? 0 : prefix)
          << c.name << " after prefix " << prefix;
    }
  }
}

// With 1 as the argument the difference is plain: an inverse hyperbolic tangent would be infinite,
// while the arc tangent is pi/4.
TEST_F(TrigTest, InverseFunctionsIgnoreThePrefix) {
  calc->run.hyperbolic_prefix = 1;
  const Outcome out = run_in_mode(arc_tangent, Radians, {1, 0});
  EXPECT_EQ(bits(out.x.re), bits(0.7853981633974483));
}

TEST_F(TrigTest, KeysThroughTheMainLoop) {
  // Default degrees mode: 30 s is about one half, and the description line says so.
  type("30");
  press('s');
  EXPECT_NEAR(X().re, 0.5, 1e-15);
  EXPECT_EQ(bits(X().im), bits(0.0));
  EXPECT_EQ(screen_text(17, 46, 15), "Sine           ");

  // A refused arc sine keeps X and leaves the prefix for the next s.
  press('h');
  // Typing a number between h and the function does not use up the prefix.
  type("1.5");
  queue(keys::Enter);  // dismisses the error box
  press(keys::alt(31));
  EXPECT_EQ(calc->run.error_code, BadTrigArgument);
  EXPECT_EQ(bits(X().re), bits(1.5));
  press('s');
  // The prefix still stands, so s gives the hyperbolic sine, about 2.129, of the plain 1.5 with no
  // degrees factor; without it s would give the sine of 1.5 degrees, about 0.026.
  EXPECT_NEAR(X().re, std::sinh(1.5), 1e-15);
  EXPECT_EQ(calc->run.hyperbolic_prefix, 0);
}

}  // namespace
}  // namespace velmor::testing
