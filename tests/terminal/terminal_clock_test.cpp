// The clock line's text and the wait until the next wall-clock second.
#include "terminal/terminal_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmor {
namespace {

// Checks the clock text against fixed calendar times, and live clock readings only against bounds,
// since their values differ from run to run. Nothing works out the weekday of a fixed time, so a
// new case must pass the right one, 0 for Sunday.
std::tm make_tm(int year, int month, int day, int wday, int h, int m, int s) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_wday = wday;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

TEST(TerminalClock, ClockTextIsTwentyFourCharactersWithEnglishNames) {
  struct Case {
    std::tm t;
    const char* text;
  };
  const Case cases[] = {
      {make_tm(2026, 1, 1, 4, 0, 0, 0), "Thu Jan  1 00:00:00 2026"},
      {make_tm(1999, 12, 31, 5, 23, 59, 59), "Fri Dec 31 23:59:59 1999"},
      {make_tm(2024, 2, 29, 4, 9, 5, 7), "Thu Feb 29 09:05:07 2024"},
      {make_tm(2030, 6, 9, 0, 12, 30, 45), "Sun Jun  9 12:30:45 2030"},
  };
  for (const Case& c : cases) {
    const std::string text = clock_text_of(c.t);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 24u);
  }
  // A five-digit year must not push the clock past its 24 cells.
  EXPECT_EQ(clock_text_of(make_tm(12345, 6, 9, 6, 12, 30, 45)).size(), 24u);
}

TEST(TerminalClock, LocalClockTextIsTwentyFourCharacters) {
  EXPECT_EQ(local_clock_text().size(), 24u);
}

TEST(TerminalClock, NextSecondIsAtMostOneSecondAway) {
  for (int i = 0; i < 5; ++i) {
    const int ms = milliseconds_to_next_second();
    EXPECT_GE(ms, 1);
    EXPECT_LE(ms, 1000);
  }
}

TEST(TerminalClock, HundredthsAndMillisecondsAgreeAndNeverGoBack) {
  const std::int64_t h0 = monotonic_hundredths();
  const std::int64_t m0 = monotonic_milliseconds();
  const std::int64_t h1 = monotonic_hundredths();
  EXPECT_LE(h0, h1);
  // The clocks are read one after the other, so a hundredth may pass in between: h0 = 99 and m0 =
  // 1000 give 100 - 99 = 1.
  EXPECT_LE(std::abs(m0 / 10 - h0), 1);
}

}  // namespace
}  // namespace velmor
