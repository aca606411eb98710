// Resizing the terminal at any moment: the main screen and every kind of window are drawn again
// centred, and the window goes on taking keys.
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
const std::string TitleRow =
    "┌────────────────────────Velmor 1.0──────────────────────────┐┌Stack X─REAL────┐";
// Where the description of the last operation is written.
const CellRect DescriptionLine{17, 46, 17, 60};

const std::string AboutBox = R"(
┌─────────────────────────────────────────┐|
│Message                                  │|
│                                         │|
│Velmor 1.0 - RPN scientific calculator   │|
│                                         │|
│                                         │|
│                   OK                    │|
└─────────────────────────────────────────┘|
)";

const std::string RegisterPrompt = R"(
┌─────────────────────────────────────────┐|
│Which register(00-99)?                   │|
│                                         │|
│                                         │|
│                                         │|
└─────────────────────────────────────────┘|
)";

// The top and the bottom of the results window; the lines between depend on the data.
const std::string StatisticsTop = "┌────Statistics Results───────┐|";
const std::string StatisticsBottom = "└─────────────────────────────┘|";

using ResizeTest = CalculatorTest;

TEST_F(ResizeTest, ScreenAndOpenWindowsAreRedrawnAfterEveryResize) {
  struct Part {
    std::string block;
    int row, col;  // in the 80 x 25 screen
  };
  const struct {
    const char* name;
    std::string opens;        // the keys that open the window (none: the main screen alone)
    std::vector<Part> shown;  // what the window shows
    std::string closes;       // the keys that close it
    std::string then_asks;    // a prompt that follows the window, answered with then_answer
    std::string then_answer;
  } cases[] = {
      {"main screen", "", {}, "", "", ""},
      {"message box", keys::alt('a'), {{AboutBox, 9, 18}}, keys::Enter, "", ""},
      {"prompt", "n", {{RegisterPrompt, 10, 18}}, "1" + keys::Enter, "", ""},
      {"menu", "F", {{FormatMenuBlock, 3, 20}}, keys::Escape, "", ""},
      {"results window",
       "S",
       {{StatisticsTop, 3, 20}, {StatisticsBottom, 22, 20}},
       keys::Escape,
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder own;
    own.write("VELMOR.INI", NoClock);
    TerminalOptions o = options();
    o.working_dir = own.path();
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    session.type("1" + keys::Enter);  // something for the statistics to count
    ASSERT_TRUE(session.wait_for_text(23, 63, stack_field("1.0000")));
    ASSERT_TRUE(session.wait_for_quiet());
    const ScreenSnapshot before = session.snapshot();

    session.type(c.opens);
    for (const auto& part : c.shown)
      ASSERT_TRUE(session.expect_screen(part.block, part.row, part.col));

    // (40 - 25) / 2 = 7 rows and (100 - 80) / 2 = 10 columns further in.
    session.resize(40, 100);
    EXPECT_TRUE(session.wait_for_text(7, 10, TitleRow));
    for (const auto& part : c.shown)
      EXPECT_TRUE(session.expect_screen(part.block, part.row + 7, part.col + 10));
    EXPECT_EQ(session.row_text(0), std::string(100, ' ')) << session.dump_screen();

    session.resize(25, 80);
    EXPECT_TRUE(session.wait_for_text(0, 0, TitleRow));
    for (const auto& part : c.shown)
      EXPECT_TRUE(session.expect_screen(part.block, part.row, part.col));

    // The window still takes its keys, and closing it gives the screen back as it was.
    session.type(c.closes);
    if (!c.then_asks.empty()) {
      ASSERT_TRUE(session.wait_for_text(11, 19, c.then_asks));
      session.type(c.then_answer);
    }
    EXPECT_TRUE(session.wait_for_snapshot(before, {DescriptionLine}));
    session.type("2" + keys::Enter);
    EXPECT_TRUE(session.wait_for_text(23, 63, stack_field("2.0000")));
    EXPECT_TRUE(session.wait_for_text(22, 63, stack_field("2.0000")));
  }
}

}  // namespace
}  // namespace velmor
