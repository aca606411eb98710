// The clock line's text: English names whatever the locale, always 24 cells.
#include "screen/clock.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

std::tm make_tm(int year, int month, int day, int wday, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_wday = wday;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

TEST(ClockText, IsTwentyFourCharactersWithEnglishNames) {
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
    const std::string text = clock_text(c.t);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 24u);
  }
  // A five-digit year must not push the clock past its 24 cells.
  EXPECT_EQ(clock_text(make_tm(12345, 6, 9, 6, 12, 30, 45)).size(), 24u);
}

}  // namespace
}  // namespace velmor
