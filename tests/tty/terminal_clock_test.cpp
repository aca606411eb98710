// The local time as the clock line shows it, and the wait until the next wall-clock second.
#include "tty/terminal_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "screen/clock.h"

namespace velmor {
namespace {

TEST(TerminalClock, LocalClockTextIsTwentyFourCharacters) {
  const auto now = local_time_now();
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(clock_text(*now).size(), 24u);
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
  EXPECT_LE(std::abs(m0 / 10 - h0), 1);
}

}  // namespace
}  // namespace velmor
