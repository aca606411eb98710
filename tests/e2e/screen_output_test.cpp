// The whole screen on terminals that put the bottom right cell in different ways (wrapping
// switched off, insert mode, inserting a character) and in a one-byte locale, where the frame
// is drawn in the terminal's line-drawing set: nothing scrolls and every cell is in place.
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
const std::string TitleRow =
    "┌────────────────────────Velmor 1.0──────────────────────────┐┌Stack X─REAL────┐";
const std::string BottomRow =
    "└────────────────────────────────────────────────────────────┘└────────────────┘";

using ScreenOutputTest = CalculatorTest;

TEST_F(ScreenOutputTest, TheBottomRightCellIsPutWithoutScrollingOnEveryKindOfTerminal) {
  const struct {
    const char* term;
    const char* lang;
  } cases[] = {
      {"xterm-256color", "C.UTF-8"},  // wrapping switched off for the cell
      {"screen", "C.UTF-8"},          // no such switch: insert mode
      {"ansi", "C.UTF-8"},            // neither: the insert-character string
      {"xterm", "C"},                 // a one-byte locale: the line-drawing set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.lang);
    folder.write("VELMOR.INI", NoClock);
    TerminalOptions o = options();
    o.extra_env = {std::string("TERM=") + c.term, std::string("LANG=") + c.lang};
    launch_with(o);
    ASSERT_TRUE(term->wait_for_text(24, 0, BottomRow)) << term->dump_screen();
    EXPECT_TRUE(term->wait_for_text(0, 0, TitleRow)) << term->dump_screen();
    // A key that changes cells above it, and a redraw of everything (Ctrl-L).
    term->type("42" + keys::Enter);
    ASSERT_TRUE(stack_line_shows(0, "42.0000"));
    term->type("\x0c");
    ASSERT_TRUE(term->wait_for_quiet());
    EXPECT_EQ(term->text(0, 0, 80), TitleRow) << term->dump_screen();
    EXPECT_EQ(term->text(24, 0, 80), BottomRow) << term->dump_screen();
    ASSERT_TRUE(quit());
  }
}

}  // namespace
}  // namespace velmor
