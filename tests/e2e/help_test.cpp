// Help and redraw through a real terminal: F1 and ? open the help window, any key closes it and
// the screen is as before; Ctrl-L sends the whole screen again.
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";

const std::string HelpTop = R"(
┌── Velmor help ───────────────────────────────────────────────────────────┐|
│ Each key box has three labels: the top one is Shift+key, the middle one  │|
│ the key alone, the bottom one Alt+key. Ctrl-a, Ctrl-b, Ctrl-d, Ctrl-f    │|
)";
const std::string HelpBottom = R"(
│ Any key or a click closes this window.                                   │|
└──────────────────────────────────────────────────────────────────────────┘|
)";

using HelpTest = CalculatorTest;

TEST_F(HelpTest, F1AndQuestionMarkOpenHelpAndAnyKeyGivesTheScreenBack) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("2.5" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "2.5000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  const struct {
    const char* opener;
    const char* closer;
  } cases[] = {{"\x1bOP", "\x1b"}, {"?", "q"}, {"\x1b[11~", "\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    term->type(c.opener);
    EXPECT_TRUE(term->expect_screen(HelpTop, 1, 2)) << term->dump_screen();
    EXPECT_TRUE(term->expect_screen(HelpBottom, 21, 2)) << term->dump_screen();
    term->type(c.closer);
    EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  }
  // The closing keys ran nothing: X is as it was and the program still takes keys.
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "3.5000"));
  ASSERT_TRUE(quit());
}

TEST_F(HelpTest, CtrlLSendsTheWholeScreenAgain) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("7" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "7.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();
  const std::size_t sent = term->output().size();

  term->type("\x0c");
  // Only changed cells are sent otherwise: the title again means every cell was drawn.
  EXPECT_TRUE(term->wait_until([&] {
    return term->output().find("Velmor 1.0", sent) != std::string::npos;
  })) << "no repaint after Ctrl-L";
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "8.0000"));
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
