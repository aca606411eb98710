// Decimal hours to hours, minutes and seconds and back: breakdown, answers and the window.
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "numtext/number_format.h"
#include "ops/conversions.h"
#include "ops/menu_capture.h"
#include "ops/time_conversions.h"

namespace velmor::testing {
namespace {

// Every nonzero part carries the sign of the total, and the total itself comes back untouched. The
// carry can run through two places: 3 - 1e-9 hours is 2 hours, 59 minutes and 59.9999964 seconds,
// which 4 places would print as 60.0000, so the minutes reach 60 and the hours 3.
TEST(HmsBreakdownTest, SecondsThatWouldShowAs60CarryIntoMinutesAndHours) {
  struct Case {
    double h;
    int format;
    int places;
    HmsBreakdown want;
  };
  const Case cases[] = {
      {1.5, FixedPoint, 4, {1.5, 1, 30, 0}},
      // (2.05 - 2) * 60 is 2.9999999999999893: 59.99999999999936 seconds, 60.0000 at 4 places
      {2.05, FixedPoint, 4, {2.05, 2, 3, 0}},
      {2.3, FixedPoint, 4, {2.3, 2, 18, 0}},
      {-2.05, FixedPoint, 4, {-2.05, -2, -3, 0}},
      {3 - 1e-9, FixedPoint, 4, {3 - 1e-9, 3, 0, 0}},
      {-(3 - 1e-9), Scientific, 4, {-(3 - 1e-9), -3, 0, 0}},
      // Where the places show the seconds below 60 they stay.
      {2.05, FixedPoint, 20, {2.05, 2, 2, 59.99999999999936}},
      {2.05, Hexadecimal, 4, {2.05, 2, 2, 59.99999999999936}},
      {-1.5, FixedPoint, 4, {-1.5, -1, -30, 0}},
      {0, FixedPoint, 4, {0, 0, 0, 0}},
      {NaN, FixedPoint, 4, {NaN, NaN, NaN, NaN}},
  };
  for (const auto& c : cases) {
    const HmsBreakdown got = break_down_hours(c.h, c.format, c.places);
    // Plain equality would fail the NaN row, since NaN differs from itself, so same has to accept
    // a pair of NaNs.
    EXPECT_TRUE(same(c.want.total, got.total)) << c.h;
    EXPECT_TRUE(same(c.want.hours, got.hours)) << c.h << " hours " << got.hours;
    EXPECT_TRUE(same(c.want.minutes, got.minutes)) << c.h << " minutes " << got.minutes;
    EXPECT_TRUE(same(c.want.seconds, got.seconds)) << c.h << " seconds " << got.seconds;
  }
}

// Reading stops at the first character that cannot extend the number, so 2.5e+1x is 25 and 1,5 is
// 1. An exponent without digits is dropped, as in 1e, and text with no number in front gives 0.
// Overflow gives a signed infinity, while 1e-310 survives as a subnormal.
TEST(DecimalAnswerTest, ReadsTheLongestLeadingDecimalNumber) {
  const struct {
    const char* text;
    double want;
  } cases[] = {
      {"2", 2},       {"", 0},          {"abc", 0},       {"1.5e1", 15}, {"  -2.5", -2.5},
      {"+3", 3},      {".5", 0.5},      {"7 minutes", 7}, {"1e", 1},     {"2.5e+1x", 25},
      {"e5", 0},      {"-", 0},         {"inf", Inf},     {"nan", NaN},  {"0x1A", 0},
      {"1e999", Inf}, {"-1e999", -Inf}, {"1e-999", 0},    {"1,5", 1},    {"1e-310", 1e-310},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.want, decimal_answer(c.text))) << c.text;
}

// A test queues its keys, calls run, then reads the results window back from the platform's
// screen.
class TimeConversionsTest : public MenuCaptureTest {
 protected:
  // Runs the operation on copies of X and Y, the keys for its windows queued beforehand.
  std::string run(OperationFn fn) {
    const Outcome out = run_on_stack(fn);
    EXPECT_EQ(out.move, StackMove::Keep);
    // Bits are compared rather than values, so even a zero that changed sign counts as a change to
    // X.
    EXPECT_EQ(bits(out.x.re), bits(calc->stacks.entry(0).re));
    EXPECT_EQ(bits(out.x.im), bits(calc->stacks.entry(0).im));
    // A key left over means a window waited fewer times than the test expected.
    EXPECT_EQ(platform.keys_left(), 0u);
    return out.description;
  }

  // The title and four lines as the results window showed them.
  std::vector<std::string> shown_window() const {
    std::vector<std::string> lines{platform.shown(3, 25, 7)};
    // The box borders stand in columns 20 and 50, which leaves 50 - 20 - 1 = 29 columns of text
    // from column 21.
    for (int row = 4; row <= 7; ++row) lines.push_back(trimmed(platform.shown(row, 21, 29)));
    return lines;
  }

  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// Labels are padded to ten characters so the values line up. A zero prints as a bare 0 even where
// four places are shown, and format 5 prints 10 as a. The 2.3 and -2.05 rows show the carried
// seconds: 2.3 hours would otherwise read 17 minutes and 60.0000 seconds.
TEST_F(TimeConversionsTest, LinesFollowTheNumberFormat) {
  const struct {
    int format;
    double h;
    std::vector<std::string> want;
  } cases[] = {
      {1,
       1.5,
       {"Results", "Tot.Hours:1.5000", "Hours:    1.0000", "Minutes:  30.0000", "Seconds:  0"}},
      {1,
       -1.5,
       {"Results", "Tot.Hours:-1.5000", "Hours:    -1.0000", "Minutes:  -30.0000", "Seconds:  0"}},
      {5, 10, {"Results", "Tot.Hours:a", "Hours:    a", "Minutes:  0", "Seconds:  0"}},
      {1,
       2.3,
       {"Results", "Tot.Hours:2.3000", "Hours:    2.0000", "Minutes:  18.0000", "Seconds:  0"}},
      {1,
       -2.05,
       {"Results", "Tot.Hours:-2.0500", "Hours:    -2.0000", "Minutes:  -3.0000", "Seconds:  0"}},
  };
  for (const auto& c : cases) {
    calc->settings.number_format = static_cast<std::int16_t>(c.format);
    EXPECT_EQ(hms_lines(calc->settings, calc->run, c.h), c.want) << c.h;
  }
}

// Both rows must give the same window for 1.5 hours; the other part, 7 or 3, would show at once if
// the wrong one were read.
TEST_F(TimeConversionsTest, HoursKeyShowsTheActivePartOfX) {
  const struct {
    bool imaginary;
    Complex x;
  } cases[] = {{false, {1.5, 7}}, {true, {3, 1.5}}};
  for (const auto& c : cases) {
    calc->run.imaginary_mode = c.imaginary;
    calc->stacks.entry(0) = c.x;
    platform.type(keys::Enter);
    EXPECT_EQ(run(hours_to_hms), "hr->Hrs.min.sec");
    EXPECT_EQ(shown_window(),
              (std::vector<std::string>{"Results", "Tot.Hours:1.5000", "Hours:    1.0000",
                                        "Minutes:  30.0000", "Seconds:  0"}));
    EXPECT_EQ(bits(calc->stacks.entry(0).im), bits(c.x.im));
    // The box spans rows 3 to 8 and columns 20 to 50.
    EXPECT_EQ(platform.shown(3, 20, 1) + platform.shown(3, 50, 1) + platform.shown(8, 20, 1) +
                  platform.shown(8, 50, 1),
              "\xDA\xBF\xC0\xD9");
  }
}

// Minutes may pass 59 and parts may be negative: 90 minutes alone is 1.5 hours, and -1, -30, -36
// is -3600 - 1800 - 36 = -5436 seconds, or -1.51 hours. Empty or unreadable answers count as 0.
TEST_F(TimeConversionsTest, HmsKeyAsksThreeTimesAndShowsTheTotal) {
  const struct {
    int format;
    const char* hours;
    const char* minutes;
    const char* seconds;
    double total;
  } cases[] = {
      {1, "1", "30", "0", 1.5},  {1, "2", "3", "0", 2.05},  // 7380 seconds
      {1, "", "", "", 0},        {1, "1.5e1", "", "", 15},
      {1, "abc", "90", "", 1.5}, {1, "-1", "-30", "-36", -1.51},
      {5, "10", "", "", 10},  // read as decimal whatever the format
  };
  for (const auto& c : cases) {
    calc->settings.number_format = static_cast<std::int16_t>(c.format);
    platform.snapshots.clear();
    answer(c.hours);
    answer(c.minutes);
    answer(c.seconds);
    platform.type(keys::Enter);
    EXPECT_EQ(run(hms_to_hours), "H.m.s->hours   ");
    EXPECT_EQ(shown_window(), hms_lines(calc->settings, calc->run, c.total))
        << c.hours << " " << c.minutes;

    std::vector<std::string> prompts;
    for (const auto& snap : platform.snapshots) {
      const std::string p = trimmed(snap[11].substr(19, 20));
      // One prompt can appear in several snapshots in a row, so neighbours that repeat are folded
      // into one entry.
      if (prompts.empty() || prompts.back() != p) prompts.push_back(p);
    }
    prompts.pop_back();  // the results window's own wait
    EXPECT_EQ(prompts, (std::vector<std::string>{"Hours:", "Minutes:", "Seconds:"}));
  }
}

// Sixteen significant digits show the seconds as 59.99999999999936, which is below 60, so nothing
// is carried and the minutes stay at 2. The same total in format 1 with four places reads 3
// minutes and 0 seconds.
TEST_F(TimeConversionsTest, HmsTotalKeepsItsLastDigits) {
  calc->settings.number_format = 2;
  calc->settings.signif = 16;
  answer("2");
  answer("3");
  answer("0");
  platform.type(keys::Enter);
  run(hms_to_hours);
  const std::vector<std::string> want{"Results", "Tot.Hours:2.05", "Hours:    2", "Minutes:  2",
                                      "Seconds:  59.99999999999936"};
  EXPECT_EQ(shown_window(), want);
}

TEST_F(TimeConversionsTest, KeysThroughTheMainLoopChangeOnlyTheDescription) {
  handle_key(*calc, '2');
  platform.type(keys::Enter);
  handle_key(*calc, keys::Alt1);
  EXPECT_EQ(shown_window()[1], "Tot.Hours:2.0000");
  // Taken between the two keys, so the checks below show that the total of 1 hour is neither
  // stored in X nor pushed.
  const Complex x = calc->stacks.entry(0);
  const int top = calc->stacks.top();
  EXPECT_EQ(bits(x.re), bits(2.0));
  answer("1");
  answer("");
  answer("");
  platform.type(keys::Enter);
  handle_key(*calc, keys::Alt5);
  EXPECT_EQ(shown_window()[1], "Tot.Hours:1.0000");
  EXPECT_EQ(bits(calc->stacks.entry(0).re), bits(x.re));
  EXPECT_EQ(calc->stacks.top(), top);
  EXPECT_EQ(bits(calc->last_x.re), bits(x.re));
  std::string description;
  for (int c = 46; c < 61; ++c) description.push_back(static_cast<char>(calc->screen.at(17, c).ch));
  EXPECT_EQ(description, "H.m.s->hours   ");
}

}  // namespace
}  // namespace velmor::testing
