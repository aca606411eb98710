// The plot window through a real 80 x 24 terminal without colours: Ctrl-G and a digit plot the
// program of that slot whole on 24 rows, Right moves the cursor, Enter puts x and f(x) on the
// stack, Escape gives the screen back.
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
const std::string CtrlG = "\x07";
const std::string Right = "\x1b[C";

// Fahrenheit to Celsius over [-40, 100], the cursor one column right of the middle.
const std::string Window = R"(
┌── Plot: P3 ──────────────────────────────────────────────────────────────┐|
│       40 ┤                                                          ▄▄   │|
│          │                                                     ▄▄▄▀▀     │|
│          │                                                 ▄▄▀▀          │|
│       20 ┤                                            ▄▄▄▀▀              │|
│          │                                        ▄▄▀▀                   │|
│          │                                   ▄▄▄▀▀                       │|
│          │                               ▄▄▀▀                            │|
│        0 ┤                          ▄▄▄▀▀                                │|
│          │                      ▄▄▀▀                                     │|
│          │                 ▄▄▄▀▀                                         │|
│      -20 ┤             ▄▄▀▀                                              │|
│          │        ▄▄▄▀▀                                                  │|
│          │    ▄▄▀▀                                                       │|
│      -40 ┤▄▄▀▀                                                           │|
│          └─────────────────┬────────────○▲──────┬────────────────────┬   │|
│                            0                   50                   100  │|
│ x: -40.0000 to 100.0000   y: -40.0000 to 40.0000                         │|
│ x = 33.5593   f(x) = 0.8663                                              │|
│                                                                          │|
│                                                                          │|
└── Esc: close  Tab: statistics  + -: y range  ←→: move  Enter: into X ────┘|
)";

using PlotWindowTest = CalculatorTest;

TEST_F(PlotWindowTest, OpenMoveEnterAndEscapeGivesBackTheScreen) {
  folder.write("VELMOR.INI", NoClock);
  folder.write("VELMOR.PRG", "VELMOR.PRG 1\n3: 32 - 5 * 9 /\n");
  TerminalOptions o = options(24, 80);
  o.extra_env.push_back("NO_COLOR=1");
  launch_with(o);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  term->type("100" + keys::Enter + "40y" + keys::alt('c'));  // Alt-c swaps: -40 in Y
  ASSERT_TRUE(stack_line_shows(1, "-40.0000"));
  ASSERT_TRUE(stack_line_shows(0, "100.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();
  // The key map under the window, which Enter's new X leaves as it is.
  const auto key_map = [this] {
    std::string text;
    for (int row = 1; row <= 16; ++row) text += term->text(row, 0, 60) + "\n";
    return text;
  };
  const std::string key_map_before = key_map();

  // Opened and closed, the screen is as it was.
  term->type(CtrlG + "3");
  ASSERT_TRUE(term->wait_for_text(1, 2, "┌── Plot: P3 ─")) << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();

  term->type(CtrlG + "3" + Right);
  EXPECT_TRUE(term->wait_for_text(19, 4, "x = 33.5593   f(x) = 0.8663")) << term->dump_screen();
  EXPECT_TRUE(term->expect_screen(Window, 1, 2)) << term->dump_screen();
  term->type(keys::Enter);
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_text(17, 46, "Plot P3        ")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(0, "0.8663"));
  EXPECT_TRUE(stack_line_shows(1, "33.5593"));
  EXPECT_TRUE(stack_line_shows(2, "100.0000"));
  EXPECT_EQ(key_map(), key_map_before) << term->dump_screen();
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
