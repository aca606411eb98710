// The constants window through a real 80 x 24 terminal: Ctrl-K opens it whole, a letter and
// Enter put Planck's constant into X to the last digit, Escape and undo leave the stack.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
const std::string CtrlK = "\x0b";

const std::string WindowTop = R"(
┌── Constants ─────────────────────────────────────────────────────────────────┐|
│ ── Universal ─────────────────────────────────────────────────────────────── │|
│ c      speed of light in vacuum  299792458               m s^-1         exact│|
│ µ0     vacuum permeability       1.25663706212(19)e-6    N A^-2              │|
)";
const std::string WindowBottom = R"(
│ R∞     Rydberg constant          10973731.568160(21)     m^-1                ↓|
└── ↑↓ PgUp PgDn Home End: move   letter: jump   Enter: into X   Esc: close ───┘|
)";

using ConstantsTest = CalculatorTest;

TEST_F(ConstantsTest, CtrlKPutsPlanckConstantIntoXExactlyAndEscapeAndUndoLeaveTheStack) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("2.5" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "2.5000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  // The whole window shows on 24 rows; Escape gives the screen back and changes nothing.
  term->type(CtrlK);
  EXPECT_TRUE(term->expect_screen(WindowTop, 1, 0)) << term->dump_screen();
  EXPECT_TRUE(term->expect_screen(WindowBottom, 21, 0)) << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();

  term->type(CtrlK + "h" + keys::Enter);
  EXPECT_TRUE(term->wait_for_text(17, 46, "Planck const. h")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "2.5000"));
  term->type("\x03");
  EXPECT_TRUE(term->wait_until([&] { return !clipboard_writes(term->output()).empty(); }))
      << "no clipboard write in the output";
  EXPECT_EQ(clipboard_writes(term->output()), std::vector<std::string>{"6.62607015e-34"});

  // One undo takes the constant back: 2.5 in X again, as after its Enter.
  term->type("\x1a");
  EXPECT_TRUE(term->wait_for_text(17, 46, "Undo           "));
  EXPECT_TRUE(stack_line_shows(0, "2.5000"));
  EXPECT_TRUE(stack_line_shows(1, "2.5000"));
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "3.5000"));
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
