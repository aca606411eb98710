// The D key's command screen: the calculator's own screen cleared in its colours, the user's
// screen untouched, and the pause after every command, an empty one included.
#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

using CommandScreenTest = CalculatorTest;

// Runs a command line with D and waits for the pause after it.
testing::AssertionResult run_with_d(TerminalSession& term, const std::string& line) {
  term.type("D");
  if (auto shown = term.wait_for_text_anywhere("Enter DOS command:"); !shown) return shown;
  term.type(line + keys::Enter);
  return term.wait_for_text_anywhere("Press a key...");
}

TEST_F(CommandScreenTest, TheUsersScreenAndCursorAreAsTheyWereAfterARunThatUsedD) {
  TerminalOptions o = options();
  o.argv = {"/bin/sh", "-c", "printf 'before the run'; exec \"$0\"", VELMOR_BINARY};
  launch_with(o);
  ASSERT_TRUE(term->started());
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(run_with_d(*term, "echo the command ran"));
  EXPECT_TRUE(term->alt_screen()) << "the command ran on the user's own screen";
  EXPECT_TRUE(term->expect_screen(R"(
the command ran|
Press a key...|
)",
                                  0, 0));
  term->type(" ");
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_FALSE(term->find_text("Press a key...").has_value()) << "repainted whole";
  ASSERT_TRUE(quit());
  EXPECT_TRUE(terminal_restored(*term));
  EXPECT_EQ(term->row_text(0).substr(0, 15), "before the run ");
  EXPECT_EQ(term->row_text(1), std::string(80, ' '));
  EXPECT_EQ(term->cursor_position(), (std::pair<int, int>{0, 14}));
}

TEST_F(CommandScreenTest, TheWholeTerminalIsClearedInTheMainColoursForTheCommand) {
  const std::string settings = "main_attrib 30\n";  // yellow on blue
  folder.write("VELMOR.INI", settings);
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{30, 100}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    TerminalSession session(options(rows, cols));
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text_anywhere("Velmor 1.0"));
    ASSERT_TRUE(run_with_d(session, "echo ran"));
    // The output starts at the terminal's top left, whatever its size.
    EXPECT_TRUE(session.expect_screen("ran|\nPress a key...|", 0, 0));
    for (const auto& [row, col] : {std::pair{0, cols / 2}, std::pair{rows / 2, 0},
                                   std::pair{rows / 2, cols / 2}, std::pair{rows - 1, cols - 1}}) {
      EXPECT_EQ(session.cell(row, col).glyph, " ") << row << ", " << col;
      EXPECT_TRUE(shows_attribute(session, row, col, 30));
    }
    session.type(" ");
    ASSERT_TRUE(session.wait_for_text_anywhere("Velmor 1.0"));
    ASSERT_TRUE(quit_with_escape(session));
  }
}

TEST_F(CommandScreenTest, EnterAloneRunsTheEmptyLineAndPauses) {
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(run_with_d(*term, ""));
  EXPECT_TRUE(term->wait_for_text(0, 0, "Press a key..."));
  term->type("1");  // taken by the pause, not typed into the stack
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(stack_line_shows(0, "0"));
  ASSERT_TRUE(quit());
}

TEST_F(CommandScreenTest, APastedLineReachesTheShellInUtf8) {
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  term->type("D");
  ASSERT_TRUE(term->wait_for_text_anywhere("Enter DOS command:"));
  term->type("\x1b[200~printf %s ¢é\x1b[201~");
  ASSERT_TRUE(term->wait_for_text_anywhere("printf %s ¢é"));
  term->type(keys::Enter);
  EXPECT_TRUE(term->wait_for_text(0, 0, "¢éPress a key..."));
  term->type(" ");
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
