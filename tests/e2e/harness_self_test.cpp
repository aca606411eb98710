// Checks the pty harness itself with small shell scripts, so a harness fault shows apart from the
// program.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/terminal_harness.h"

namespace velmor {
namespace {

// Runs short shell scripts on a pseudo-terminal and checks that what the harness reports about
// them is what the scripts are known to produce. shell() wraps a script as options for /bin/sh in
// a temporary folder; a test may adjust those options before it builds a TerminalSession from
// them. A test that expects a running child asserts started() first, then waits for text that
// proves the script has reached a known point, and only then types, resizes or signals. Exit
// status and the final line settings are read after wait_for_exit().
TerminalOptions shell(const TempFolder& folder, const std::string& script) {
  TerminalOptions options;
  options.argv = {"/bin/sh", "-c", script};
  options.working_dir = folder.path();
  return options;
}

TEST(HarnessSelfTest, ReadsGlyphsColoursAndAttributes) {
  TempFolder folder;
  // Red bold "A", a shade block on blue, a 256-colour "x", white on black like the calculator's
  // cells.
  TerminalSession term(shell(
      folder,
      "printf '\\033[1;31mA\\033[0m\\033[44m\\342\\226\\222\\033[0m"
      "\\033[38;5;200mx\\033[0m\\033[7mR\\033[0m\\033[97;40m\\342\\224\\214\\033[0m'; exit 3"));
  ASSERT_TRUE(term.started()) << term.start_error();
  // The shade block and the corner are three UTF-8 bytes each but take one cell, so x sits in
  // column 2 and the corner in column 4.
  ASSERT_TRUE(term.expect_screen("A▒xR┌|", 0, 0));

  const struct {
    int col;
    const char* glyph;
    int fg;  // palette index, -1 for the terminal's default
    int bg;
    // Reverse is reported as a flag and the colours are not swapped: R keeps both defaults. SGR 97
    // is bright white, palette index 8 + 7 = 15.
    bool bold, reverse;
  } cases[] = {
      {0, "A", 1, -1, true, false},  {1, "▒", -1, 4, false, false}, {2, "x", 200, -1, false, false},
      {3, "R", -1, -1, false, true}, {4, "┌", 15, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    const CellInfo cell = term.cell(0, c.col);
    EXPECT_EQ(cell.glyph, c.glyph);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.reverse, c.reverse);
    EXPECT_EQ(cell.fg.is_default, c.fg < 0);
    EXPECT_EQ(cell.bg.is_default, c.bg < 0);
    // A default colour has no palette index to compare, so index and red are checked only for an
    // explicit colour.
    if (c.fg >= 0) {
      EXPECT_TRUE(cell.fg.indexed);
      EXPECT_EQ(cell.fg.index, c.fg);
      EXPECT_EQ(cell.fg.red, term.palette_colour(c.fg).red);
    }
    if (c.bg >= 0) {
      EXPECT_TRUE(cell.bg.indexed);
      EXPECT_EQ(cell.bg.index, c.bg);
    }
  }
  // White and black are told apart through the palette, as the calculator's tests do.
  EXPECT_EQ(term.palette_colour(15).red, 255);
  EXPECT_EQ(term.palette_colour(0).red, 0);

  const auto status = term.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 3);
}

TEST(HarnessSelfTest, StartsInACleanEnvironmentInTheGivenFolder) {
  TempFolder folder;
  ::setenv("VELMOR_E2E_LEAK", "leaked", 1);
  // The child must start while the variable is set, or its absence would prove nothing. A leaked
  // value would appear between the second and third bars, where an empty field is expected.
  TerminalSession term(
      shell(folder,
            "printf '%s|%s|%s|%s|' \"$TERM\" \"$LANG\" \"$VELMOR_E2E_LEAK\" \"$(pwd)\"; "
            "test -t 0 && printf tty"));
  ::unsetenv("VELMOR_E2E_LEAK");
  ASSERT_TRUE(term.started()) << term.start_error();
  const std::string expected = "xterm-256color|C.UTF-8||" + folder.path() + "|tty";
  EXPECT_TRUE(term.wait_for_text(0, 0, expected));
  EXPECT_TRUE(term.wait_for_exit().has_value());
}

TEST(HarnessSelfTest, PipesGiveStandardInputAndErrorTheirOwnChannels) {
  TempFolder folder;
  TerminalOptions options = shell(folder, "test -t 0 || echo notty; echo oops >&2; exit 2");
  options.stdin_from_pipe = true;
  options.separate_stderr = true;
  TerminalSession term(options);
  ASSERT_TRUE(term.started()) << term.start_error();
  const auto status = term.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 2);
  EXPECT_EQ(term.stderr_text(), "oops\n");
  // The sixth character is a blank, which shows that the row ends after the word.
  EXPECT_EQ(term.row_text(0).substr(0, 6), "notty ");
  EXPECT_FALSE(term.find_text("oops").has_value());
}

TEST(HarnessSelfTest, TracksAlternateScreenAndCursor) {
  TempFolder folder;
  // The script homes the cursor because the main text has moved it to column 9. The read then
  // holds the script on the alternate screen until the test has looked at it.
  TerminalSession term(
      shell(folder,
            "printf 'main text'; printf '\\033[?1049h\\033[?25l\\033[HALT'; read line; "
            "printf '\\033[?25h\\033[?1049l'"));
  ASSERT_TRUE(term.started()) << term.start_error();
  ASSERT_TRUE(term.wait_for_text(0, 0, "ALT"));
  EXPECT_TRUE(term.alt_screen());
  EXPECT_FALSE(term.cursor_visible());
  // The terminal's line settings turn the carriage return into the newline that read waits for.
  term.type("\r");
  ASSERT_TRUE(term.wait_for_exit().has_value());
  EXPECT_FALSE(term.alt_screen());
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_TRUE(term.wait_for_text(0, 0, "main text"));
}

TEST(HarnessSelfTest, ReadsTheLineSettingsTheChildLeaves) {
  const struct {
    const char* script;
    bool cooked_afterwards;
  } cases[] = {{"true", true}, {"stty -echo -icanon", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TempFolder folder;
    TerminalSession term(shell(folder, c.script));
    ASSERT_TRUE(term.started()) << term.start_error();
    // This is the reading kept from the start, so it holds even if the script has already run
    // stty.
    EXPECT_EQ(term.initial_termios().c_lflag & (ECHO | ICANON), tcflag_t{ECHO | ICANON});
    ASSERT_TRUE(term.wait_for_exit().has_value());
    const termios after = term.current_termios();
    // True only when both bits are set; one of them alone does not count as cooked.
    EXPECT_EQ((after.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON), c.cooked_afterwards);
    EXPECT_EQ(termios_difference(term.initial_termios(), after).empty(), c.cooked_afterwards);
  }
}

TEST(HarnessSelfTest, ResizeReachesTheChild) {
  TempFolder folder;
  // The trap is set before "ready" is printed, because a window change that came earlier would be
  // ignored. The shell runs a trap only between commands, so the sleeps are short.
  TerminalSession term(shell(folder,
                             "trap 'stty size; exit 0' WINCH; printf 'ready\\r\\n'; "
                             "while :; do sleep 0.05; done"));
  ASSERT_TRUE(term.started()) << term.start_error();
  ASSERT_TRUE(term.wait_for_text(0, 0, "ready"));
  term.resize(30, 90);
  EXPECT_TRUE(term.wait_for_text(1, 0, "30 90"));
  EXPECT_EQ(term.rows(), 30);
  EXPECT_EQ(term.cols(), 90);
  EXPECT_TRUE(term.wait_for_exit().has_value());
}

TEST(HarnessSelfTest, ReportsADeathBySignal) {
  TempFolder folder;
  // With exec, sleep takes over the shell's process, so the signal ends the very process the
  // harness waits for.
  TerminalSession term(shell(folder, "printf ready; exec sleep 30"));
  ASSERT_TRUE(term.started()) << term.start_error();
  ASSERT_TRUE(term.wait_for_text(0, 0, "ready"));
  term.send_signal(SIGTERM);
  const auto status = term.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, SIGTERM);
}

TEST(HarnessSelfTest, ExpectScreenFailsWithTheScreenShown) {
  TempFolder folder;
  TerminalSession term(shell(folder, "printf 'abc'; exec sleep 30"));
  ASSERT_TRUE(term.started()) << term.start_error();
  ASSERT_TRUE(term.expect_screen("abc|", 0, 0));
  // The third cell differs, so this waits out its whole deadline, kept short because failure is
  // the expected result.
  const auto result = term.expect_screen("abd|", 0, 0, Millis{100});
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find(" 0 |abc"), std::string::npos) << result.message();
  EXPECT_TRUE(term.wait_for_text(0, 1, "bc", Millis{0}));  // a zero deadline still looks once
  EXPECT_TRUE(term.wait_for_quiet(Millis{50}));
}

TEST(HarnessSelfTest, BlockRowsKeepBlanksUpToTheLastBar) {
  // The empty lines are dropped, while the line of three blanks survives because a bar ends it.
  // The box-drawing bar inside the first row is a different character and does not end it.
  const auto rows = block_rows("\n a│b |\n\n   |\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], " a│b ");
  EXPECT_EQ(rows[1], "   ");
  // Five glyphs in seven bytes, as the box-drawing bar takes three.
  EXPECT_EQ(glyph_count(rows[0]), 5);
}

TEST(HarnessSelfTest, DropsPrivilegesWhenAskedToAsRoot) {
  // Without root the change of user would be refused, so the test is skipped instead of failing.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can change to another user";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  TempFolder folder;
  TerminalOptions options = shell(folder, "id -u");
  options.run_as_uid = nobody->pw_uid;
  options.run_as_gid = nobody->pw_gid;
  TerminalSession term(options);
  ASSERT_TRUE(term.started()) << term.start_error();
  EXPECT_TRUE(term.wait_for_text(0, 0, std::to_string(nobody->pw_uid)));
  EXPECT_TRUE(term.wait_for_exit().has_value());
}

TEST(HarnessSelfTest, ReportsAProgramThatCannotStart) {
  TempFolder folder;
  TerminalOptions options;
  // The folder is new and empty, so this path cannot exist and the start fails at execve, which
  // the error must name.
  options.argv = {folder.file("missing")};
  options.working_dir = folder.path();
  TerminalSession term(options);
  EXPECT_FALSE(term.started());
  EXPECT_NE(term.start_error().find("execve"), std::string::npos) << term.start_error();
}

}  // namespace
}  // namespace velmor
