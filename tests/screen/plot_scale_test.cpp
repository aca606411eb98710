// The plot's scales: nice ticks, the axis widened to them, and labels that read each tick's
// value exactly, for ranges negative, tiny, huge and of one value.
#include "screen/plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Feeds lists of values through finite_range and then nice_axis, and compares the resulting axis
// ends and tick texts with a table. Each label is also parsed back, so text and position are held
// together. Two more tests pin the edges: what finite_range gives for no finite value or a single
// one, and the axis with only two ticks that nice_axis returns where no step fits.
std::vector<std::string> labels(const PlotAxis& axis) {
  std::vector<std::string> texts;
  for (const AxisTick& tick : axis.ticks) texts.push_back(tick.label);
  return texts;
}

// low and high are the expected axis ends, not the extremes of values: -7.3 and -2.1 must give -8
// and -2, the nearest multiples of the step 2 outside them.
struct ScaleCase {
  const char* what;
  std::vector<double> values;
  AxisEnds ends;
  double low, high;
  std::vector<std::string> labels;
};

TEST(PlotScale, TicksAtNiceValuesWithTheirExactTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ScaleCase cases[] = {
      {"three points", {3, 5, 7}, AxisEnds::WidenedToTicks, 3, 7, {"3", "4", "5", "6", "7"}},
      {"negative", {-7.3, -2.1}, AxisEnds::WidenedToTicks, -8, -2, {"-8", "-6", "-4", "-2"}},
      {"tiny",
       {1e-9, 3e-9},
       AxisEnds::WidenedToTicks,
       1e-9,
       3e-9,
       {"1.0e-9", "1.5e-9", "2.0e-9", "2.5e-9", "3.0e-9"}},
      {"huge",
       {1.2e20, 4.9e20},
       AxisEnds::WidenedToTicks,
       1e20,
       5e20,
       {"1e20", "2e20", "3e20", "4e20", "5e20"}},
      {"one value", {3, 3, 3}, AxisEnds::WidenedToTicks, 2, 4, {"2.0", "2.5", "3.0", "3.5", "4.0"}},
      {"across zero, with gaps",
       {-0.03, nan, 0.11, inf},
       AxisEnds::WidenedToTicks,
       -0.05,
       0.15,
       {"-0.05", "0", "0.05", "0.10", "0.15"}},
      {"a program's interval", {-40, 100}, AxisEnds::AsGiven, -40, 100, {"0", "50", "100"}},
      {"large, no exponent yet",
       {0, 2.5e6},
       AxisEnds::WidenedToTicks,
       0,
       3e6,
       {"0", "1000000", "2000000", "3000000"}},
      {"past the fixed labels",
       {0, 2.5e7},
       AxisEnds::WidenedToTicks,
       0,
       3e7,
       {"0", "1e7", "2e7", "3e7"}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ValueRange range = finite_range(c.values);
    // With AsGiven the ends stay put, so for -40 to 100 the first tick is 0: the step is 50 and
    // -50 lies outside.
    const PlotAxis axis = nice_axis(range.low, range.high, c.ends);
    EXPECT_DOUBLE_EQ(axis.low, c.low);
    EXPECT_DOUBLE_EQ(axis.high, c.high);
    EXPECT_EQ(labels(axis), c.labels);
    for (const AxisTick& tick : axis.ticks) EXPECT_DOUBLE_EQ(std::stod(tick.label), tick.value);
  }
}

TEST(PlotScale, RangeOfNothingFiniteAndOfOneValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Not an empty list but one without a finite entry; the range must still have a width, so it is
  // -1 to 1.
  const std::vector<double> none{nan, std::numeric_limits<double>::infinity()};
  EXPECT_EQ(finite_range(none).low, -1);
  EXPECT_EQ(finite_range(none).high, 1);
  const std::vector<double> one{nan, -5};
  EXPECT_EQ(finite_range(one).low, -6);
  EXPECT_EQ(finite_range(one).high, -4);
}

TEST(PlotScale, RangeNoStepFitsHasItsEndsAlone) {
  // The span, 2e308, is more than a double can hold, so the ends alone become ticks.
  const PlotAxis wide = nice_axis(-1e308, 1e308);
  ASSERT_EQ(wide.ticks.size(), 2u);
  EXPECT_EQ(wide.ticks.front().value, -1e308);
  EXPECT_EQ(wide.ticks.back().value, 1e308);
  // Neighbouring doubles near 1e17 are 16 apart, so this whole range is just four gaps wide.
  const PlotAxis narrow = nice_axis(1e17, 1e17 + 64);
  EXPECT_EQ(narrow.ticks.size(), 2u);
  // Each end's text reads back as exactly that end, though the two differ in the 17th digit.
  for (const AxisTick& tick : narrow.ticks) EXPECT_EQ(std::stod(tick.label), tick.value);
  // A span a double holds whose nice range it does not.
  const PlotAxis widest = nice_axis(-8e307, 8e307);
  ASSERT_EQ(widest.ticks.size(), 2u);
  EXPECT_EQ(widest.ticks.back().value, 8e307);
  // 5e-324 is the smallest positive double; no value lies between it and 0 for a tick.
  const PlotAxis least = nice_axis(0, 5e-324);
  ASSERT_EQ(least.ticks.size(), 2u);
  EXPECT_EQ(least.high, 5e-324);
}

}  // namespace
}  // namespace velmor
