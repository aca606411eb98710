// Two-variable statistics over stacks X and Y: the figures, the lines and the results window.
#include <cmath>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "ops/menu_capture.h"
#include "ops/statistics.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

// Fixture for the statistics key. Its helpers fill stacks X and Y through calc, run the key's case
// with its closing key ready, and flatten the four stacks into one list so that a test can compare
// them before and after.
class StatisticsTest : public MenuCaptureTest {
 protected:
  // Puts the values on one stack as its entries 0 upward, in the part the mode shows; the
  // other part holds a value that must not count. Entries above the top hold zeros, as the
  // stack keeps them.
  void fill(int stack, const std::vector<double>& values, bool imaginary = false) {
    // set_top and entry act on the current stack, so the target is selected for the filling and
    // the earlier choice put back at the end. Tests that select stack Z or W rely on fill leaving
    // that selection alone.
    const int was = calc->stacks.current();
    calc->stacks.set_current(stack);
    calc->stacks.set_top(static_cast<int>(values.size()) - 1);
    // The loop runs to stack_max, not to the new top, so a shorter set also wipes what a longer
    // one left. After {1, 5, 9}, filling {7} gives 7, 0, 0, which the case with missing y values
    // needs.
    for (int i = 0; i <= calc->stacks.stack_max(); ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      calc->stacks.entry(i) = k >= values.size() ? Complex{0, 0}
                              : imaginary        ? Complex{99, values[k]}
                                                 : Complex{values[k], 99};
    }
    calc->stacks.set_current(was);
  }

  // Y is exactly twice X, so the correlation is 1, the slope 2 and the intercept 0 in either part.
  void fill_line_data(bool imaginary = false) {
    fill(0, {1, 2, 3, 4, 5}, imaginary);
    fill(1, {2, 4, 6, 8, 10}, imaginary);
  }

  // Runs the key's case with Enter queued to close the window.
  std::string run() {
    // The key must be queued first, because the window waits for it inside the call.
    platform.type(keys::Enter);
    const Outcome out = run_on_stack(statistics);
    EXPECT_EQ(out.move, StackMove::Keep);
    return out.description;
  }

  // Each stack adds its entries up to stack_max and then its top, stored as a real part, so one
  // comparison of the list also catches a moved top.
  std::vector<Complex> all_entries() const {
    std::vector<Complex> v;
    for (int s = 0; s < StackCount; ++s) {
      for (int i = 0; i <= calc->stacks.stack_max(); ++i) v.push_back(calc->stacks.entry_of(s, i));
      v.push_back({static_cast<double>(calc->stacks.top_of(s)), 0});
    }
    return v;
  }
};

// The 18 figures in window order.
std::vector<double> figures(const StatisticsSummary& s) {
  // The expected lists are matched by position and failures are reported as line i + 1, so this
  // order has to stay that of statistics_lines.
  return {s.n,    s.sum_x, s.sum_y, s.sum_xx, s.sum_yy, s.sum_xy, s.mean_x, s.mean_y, s.sd_x,
          s.sd_y, s.sem_x, s.sem_y, s.r,      s.dx,     s.dy,     s.dxy,    s.slope,  s.intercept};
}

// Compares bit patterns, so a last-digit difference or a negative zero fails. NaN is tested by
// kind instead, since its bit pattern may vary.
void expect_figures(const StatisticsSummary& got, const std::vector<double>& want,
                    const std::string& name) {
  const std::vector<double> g = figures(got);
  // Stops this helper before a short list could be indexed past its end; the calling test still
  // goes on.
  ASSERT_EQ(g.size(), want.size());
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(g[i])) << name << " line " << i + 1;
    } else {
      EXPECT_EQ(bits(g[i]), bits(want[i])) << name << " line " << i + 1 << ": " << g[i];
    }
  }
}

TEST_F(StatisticsTest, FiguresOfSmallDataSets) {
  // Third case: n is 3 from stack X, and y counts as 7, 0, 0. Then dx = 3*14 - 6*6 = 6, dy = 3*49
  // - 7*7 = 98 and dxy = 3*7 - 6*7 = -21, so the slope is -21/6 = -3.5 and the intercept 7/3 +
  // 3.5*2 = 28/3. Where dx is 0, as in the first two cases, r, slope and intercept are 0 and not a
  // quotient by zero.
  const double third = 7.0 / 3;
  const struct {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> want;
  } cases[] = {
      {"a single pair", {4}, {3}, {1, 4, 3, 16, 9, 12, 4, 3, NaN, NaN, NaN, NaN, 0, 0, 0, 0, 0, 0}},
      {"no spread in x",
       {2, 2, 2},
       {1, 5, 9},
       {3, 6, 15, 12, 107, 30, 2, 5, 0, 4, 0, 4 / std::sqrt(3.0), 0, 0, 96, 0, 0, 0}},
      {"stack Y shorter: missing y are zeros",
       {1, 2, 3},
       {7},
       {3, 6, 7, 14, 49, 7, 2, third, 1, std::sqrt(98.0 / 6), 1 / std::sqrt(3.0),
        std::sqrt(98.0 / 6) / std::sqrt(3.0), -21 / std::sqrt(6.0 * 98), 6, 98, -21, -3.5,
        28.0 / 3}},
  };
  for (const auto& c : cases) {
    fill(0, c.x);
    fill(1, c.y);
    expect_figures(summarise_stacks(calc->stacks, calc->run.imaginary_mode), c.want, c.name);
  }
}

TEST_F(StatisticsTest, FiguresOfAPerfectLine) {
  fill_line_data();
  const StatisticsSummary s = summarise_stacks(calc->stacks, calc->run.imaginary_mode);
  // The two SEM places are given the computed values themselves, so this call does not test them;
  // the three checks below do.
  expect_figures(s,
                 {5, 15, 30, 55, 220, 110, 3, 6, 1.5811388300841898, 3.1622776601683795, s.sem_x,
                  s.sem_y, 1, 50, 200, 100, 2, 0},
                 "1..5 against 2..10");
  EXPECT_NEAR(s.sem_x, 0.7071067811865476, 1e-15);
  EXPECT_NEAR(s.sem_y, 1.4142135623730951, 1e-15);
  // The SEM is the deviation divided by the root of n, in that form to the last bit: 1.5811 /
  // 2.2361 = 0.7071.
  EXPECT_EQ(bits(s.sem_x), bits(s.sd_x / std::sqrt(5.0)));
}

TEST_F(StatisticsTest, DataAlwaysComeFromStacksXAndYInTheShownPart) {
  fill_line_data();
  // The reference figures are taken once, from real parts, and each case below must reproduce them
  // bit for bit.
  const std::vector<double> want =
      figures(summarise_stacks(calc->stacks, calc->run.imaginary_mode));
  const struct {
    const char* name;
    int current;
    bool imaginary;
  } cases[] = {{"from stack Z", 2, false},
               {"from stack W", 3, false},
               {"from stack Y", 1, false},
               {"imaginary parts", 0, true}};
  for (const auto& c : cases) {
    fill_line_data(c.imaginary);
    // Stack Z gets data of its own, so figures wrongly taken from the current stack would show n =
    // 2 in the first case. Reading the wrong part would show too: five times 99 makes a sum of
    // 495.
    fill(2, {50, 60});
    calc->run.imaginary_mode = c.imaginary;
    calc->stacks.set_current(c.current);
    expect_figures(summarise_stacks(calc->stacks, calc->run.imaginary_mode), want, c.name);
  }
}

TEST_F(StatisticsTest, LinesCarryTheirLabels) {
  fill_line_data();
  // A hex escape takes in every hex digit that follows it, so a label changed to have a digit or a
  // letter from a to f right after one must be split into two literals. The zero intercept prints
  // as a bare 0, without the four decimals.
  const std::vector<std::string> want{"n      = 5.0000",
                                      "Sum x  = 15.0000",
                                      "Sum y  = 30.0000",
                                      "Sum x\xFD = 55.0000",
                                      "Sum y\xFD = 220.0000",
                                      "Sum xy = 110.0000",
                                      "Mean x = 3.0000",
                                      "Mean y = 6.0000",
                                      "S.D. x = 1.5811",
                                      "S.D. y = 3.1623",
                                      "SEM x  = 0.7071",
                                      "SEM y  = 1.4142",
                                      "Coef.corr r=1.0000",
                                      "n\xE4x\xFD-(\xE4x)\xFD =50.0000",
                                      "n\xE4y\xFD-(\xE4y)\xFD =200.0000",
                                      "n\xE4xy-\xE4x\xE4y  =100.0000",
                                      "Slope      =2.0000",
                                      "Intercept  =0"};
  const StatisticsSummary s = summarise_stacks(calc->stacks, calc->run.imaginary_mode);
  EXPECT_EQ(statistics_lines(calc->settings, calc->run, s), want);
}

TEST_F(StatisticsTest, WindowShowsTheLinesAndChangesNothing) {
  fill_line_data();
  // Stack Z is current, so the run must neither depend on the selection nor change it.
  calc->stacks.set_current(2);
  const std::vector<Complex> before = all_entries();
  const StatisticsSummary s = summarise_stacks(calc->stacks, calc->run.imaginary_mode);
  const std::vector<std::string> lines = statistics_lines(calc->settings, calc->run, s);

  EXPECT_EQ(run(), "Statistics     ");
  EXPECT_EQ(calc->run.error_code, NoError);
  EXPECT_EQ(platform.shown(3, 25, 18), "Statistics Results");
  for (int i = 0; i < 18; ++i) {
    std::string row = platform.shown(4 + i, 21, 29);
    // The captured row is 29 columns wide and padded, so it is cut to the length of its line
    // before comparing.
    row.resize(lines[static_cast<std::size_t>(i)].size());
    EXPECT_EQ(row, lines[static_cast<std::size_t>(i)]);
  }
  const std::vector<Complex> after = all_entries();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(bits(after[i].re), bits(before[i].re)) << i;
    EXPECT_EQ(bits(after[i].im), bits(before[i].im)) << i;
  }
  EXPECT_EQ(calc->stacks.current(), 2);
  // Nothing left over means the window closed on the one Enter.
  EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(StatisticsTest, IntegerFormatShowsANonNumberAsZeroAndReportsItAfterTheWindow) {
  // A single pair: the deviations are 0/0.
  fill(0, {4});
  fill(1, {3});
  // In this format n prints as 1 instead of 1.0000, and a NaN figure prints as 0. The window still
  // appears in full, and the error code is found set once the run is over.
  calc->settings.number_format = 5;
  EXPECT_EQ(run(), "Statistics     ");
  EXPECT_EQ(platform.shown(3, 25, 18), "Statistics Results");
  EXPECT_EQ(platform.shown(4, 21, 10), "n      = 1");
  EXPECT_EQ(platform.shown(12, 21, 10), "S.D. x = 0");
  EXPECT_EQ(platform.shown(13, 21, 10), "S.D. y = 0");
  EXPECT_EQ(calc->run.error_code, 12);
}

TEST_F(StatisticsTest, KeyThroughTheMainLoop) {
  for (const KeyCode key : {KeyCode{'3'}, KeyCode{'.'}, KeyCode{'5'}, keys::Enter}) {
    handle_key(*calc, key);
  }
  // The top is read back instead of assumed, and n must be one more than it. The 15 columns
  // compared below leave room for a single digit before the decimals.
  const int top = calc->stacks.top();
  platform.type(keys::Enter);
  handle_key(*calc, 'S');
  EXPECT_EQ(platform.shown(4, 21, 15), "n      = " + std::to_string(top + 1) + ".0000");
  EXPECT_EQ(platform.shown(5, 21, 15), "Sum x  = 7.0000");  // Enter left 3.5 twice
  EXPECT_EQ(bits(calc->stacks.entry(0).re), bits(3.5));
  EXPECT_EQ(calc->stacks.top(), top);
  std::string description;
  // The description takes 15 columns, 46 to 60, and is read from the calculator's own screen, as
  // the window is closed by now.
  for (int c = 46; c < 61; ++c) description.push_back(static_cast<char>(calc->screen.at(17, c).ch));
  EXPECT_EQ(description, "Statistics     ");
}

}  // namespace
}  // namespace velmor::testing
