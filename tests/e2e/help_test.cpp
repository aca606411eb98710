// Help and redraw through a real terminal: F1 and ? open the help window, any key closes it and
// the screen is as before; Ctrl-l sends the whole screen again.
#include <string>
#include <vector>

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
const std::string PageDown = "\x1b[6~";
const std::string PageUp = "\x1b[5~";
const std::string WheelDown = "\x1b[<65;40;10M";

// The window's rows, frame and all, as the terminal shows them.
std::string help_window_text(const TerminalSession& term) {
  std::string text;
  for (int row = 1; row <= 22; ++row) text += term.text(row, 2, 76) + "\n";
  return text;
}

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
    EXPECT_TRUE(term->wait_for_text(22, 2, "└── Page 1 of ")) << term->dump_screen();
    term->type(c.closer);
    EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  }
  // The closing keys ran nothing: X is as it was and the program still takes keys.
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "3.5000"));
  ASSERT_TRUE(quit());
}

TEST_F(HelpTest, PagesAtEightyByTwentyFourTellANewUserWhatCatchesThemOutAndTurnBothWays) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  term->type("2" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "2.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();
  term->type("\x1bOP");
  ASSERT_TRUE(term->wait_for_text(22, 2, "└── Page 1 of ")) << term->dump_screen();
  ASSERT_TRUE(term->wait_for_quiet());
  const int pages = std::stoi(term->text(22, 16, 2));
  ASSERT_GE(pages, 2);
  auto named = [&](int page) {
    return "└── Page " + std::to_string(page) + " of " + std::to_string(pages) + " ";
  };

  std::vector<std::string> forward;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) term->type(PageDown);
    // A page comes in one write, its rows in order: its number at the foot comes last.
    EXPECT_TRUE(term->wait_for_text(22, 2, named(page)));
    forward.push_back(help_window_text(*term));
  }
  std::string all;
  for (const std::string& page : forward) all += page;
  for (const char* topic :
       {"The stack starts with a 0 in X", "stack with C, then press Del; press Enter between two",
        "A c after a stack entry", "Alt-r shows it",
        "Registers: n stores X in one of the 100 registers and m recalls one into",
        "type its two digits and Enter", "Alt in xterm", "asks xterm to send Escape"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic << "\n" << all;
  }

  // Back to the first page, each page as it was; then the wheel turns forward.
  for (int page = pages - 1; page >= 1; --page) {
    term->type(PageUp);
    EXPECT_TRUE(term->wait_for_text(22, 2, named(page)));
    EXPECT_EQ(help_window_text(*term), forward[static_cast<std::size_t>(page - 1)]);
  }
  term->type(WheelDown);
  EXPECT_TRUE(term->wait_for_text(22, 2, named(2)));
  EXPECT_EQ(help_window_text(*term), forward[1]);

  term->type("q");
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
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
  })) << "no repaint after Ctrl-l";
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "8.0000"));
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
