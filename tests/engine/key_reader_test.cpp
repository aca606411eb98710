// The key reader's clock and the whole-second waits.
#include <gtest/gtest.h>

#include <string>

#include "engine/key_reader.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// The clock text covers columns 37 to 60 of row 16: 24 cells, the length of "Thu Jan  1 09:05:08
// 2026".
constexpr int ClockRow = 16;
constexpr int ClockColumn = 37;
constexpr int ClockWidth = 24;

class KeyReaderTest : public ::testing::Test {
 protected:
  KeyReaderTest() : calc(platform, Settings{}) {}

  std::string clock_area() const {
    std::string s;
    for (int c = ClockColumn; c < ClockColumn + ClockWidth; ++c)
      s.push_back(static_cast<char>(calc.screen.at(ClockRow, c).ch));
    return s;
  }

  // Declared before calc, whose constructor is handed it: members are built in declaration order
  // and destroyed in reverse.
  ScriptedPlatform platform;
  Calculator calc;
};

TEST_F(KeyReaderTest, ClockShowsDateAndTimeInMainAttribAndLeavesTheAttribute) {
  // Set to second 07; the tick queued ahead of the key moves the time on, so 08 is expected.
  platform.set_time(1767225600 + 9 * 3600 + 5 * 60 + 7);  // Thu Jan  1 09:05:07 2026 UTC
  calc.settings.main_attrib = 0x0E;
  // Differs from main_attrib, so drawing in the current attribute or failing to restore it would
  // show.
  calc.screen.set_attrib(0x1F);
  calc.screen.move_cursor(3, 4);
  platform.tick();
  platform.type('q');
  EXPECT_EQ(read_input(calc)->key, 'q');
  EXPECT_EQ(clock_area(), "Thu Jan  1 09:05:08 2026");
  for (int c = ClockColumn; c < ClockColumn + ClockWidth; ++c)
    EXPECT_EQ(calc.screen.at(ClockRow, c).attrib, 0x0E) << c;
  EXPECT_EQ(calc.screen.at(ClockRow, ClockColumn + ClockWidth), Cell{}) << "nothing past the text";
  EXPECT_EQ(calc.screen.attrib(), 0x1F);
  EXPECT_EQ(calc.screen.cursor_row(), 3);
  EXPECT_EQ(calc.screen.cursor_column(), 4);
}

TEST_F(KeyReaderTest, ClockAreaIsNeverWrittenWhenTheClockIsNotWanted) {
  calc.settings.want_clock = 0;
  // The ticks come before the key, so read_input has to pass over both without drawing.
  platform.tick();
  platform.tick();
  platform.type('q');
  EXPECT_EQ(read_input(calc)->key, 'q');
  for (int c = ClockColumn; c < ClockColumn + ClockWidth; ++c)
    EXPECT_EQ(calc.screen.at(ClockRow, c), Cell{}) << c;
}

TEST_F(KeyReaderTest, WaitEndsAtAWholeSecondAndLeavesKeysQueued) {
  struct Case {
    std::int64_t start;  // hundredths
    int seconds;
    std::int64_t end;
  };
  // A nonzero wait ends at (start / 100 + seconds) * 100, with whole division: 150 and 2 give (1 +
  // 2) * 100 = 300, and 199 and 1 wait a single hundredth. Zero seconds leaves 250 unrounded.
  const Case cases[] = {{150, 2, 300}, {100, 2, 300}, {199, 1, 200}, {250, 0, 250}};
  for (const Case& c : cases) {
    // New for each case, so no time or queued key carries over.
    ScriptedPlatform p;
    Calculator fresh(p, Settings{});
    p.sleep_until_hundredths(c.start);
    p.type('z');
    wait_seconds(fresh, c.seconds);
    EXPECT_EQ(p.hundredths(), c.end) << c.start << " + " << c.seconds;
    EXPECT_EQ(p.keys_left(), 1u);
    EXPECT_EQ(fresh.screen.at(ClockRow, ClockColumn), Cell{}) << "no clock while waiting";
  }
}

}  // namespace
}  // namespace velmor
