// Line mode in a pseudo-terminal: plain lines only (no cursor motion, erase, colour, alternate
// screen or frame character), the same X as key mode, the files as the screen saves them.
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"
#include "support/fanning_programs.h"

namespace velmor {
namespace {

const std::string FirstLine = "Velmor 1.0, line mode (TERM=dumb); F1 help, Esc quits";

// The control sequences line mode may write: bracketed paste and the Alt mode, on and off.
const char* const InputSafetyModes[] = {"\x1b[?2004h", "\x1b[?2004l", "\x1b[?1036;1039s",
                                        "\x1b[?1036;1039h", "\x1b[?1036;1039r"};

// What is left of the output once the input-safety modes are taken out of it.
std::string without_input_modes(std::string output) {
  for (const char* mode : InputSafetyModes)
    for (std::size_t at; (at = output.find(mode)) != std::string::npos;)
      output.erase(at, std::string(mode).size());
  return output;
}

// The output holds no escape sequence at all (beyond the modes) and no frame or shade glyph
// (U+2500 to U+259F: E2 94 80 to E2 96 9F in UTF-8).
testing::AssertionResult only_plain_lines(const std::string& output) {
  const std::string rest = without_input_modes(output);
  if (const std::size_t at = rest.find('\x1b'); at != std::string::npos)
    return testing::AssertionFailure() << "an escape sequence: " << rest.substr(at, 12);
  for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
    const auto lead = static_cast<unsigned char>(rest[i]);
    const auto next = static_cast<unsigned char>(rest[i + 1]);
    if (lead == 0xE2 && next >= 0x94 && next <= 0x96)
      return testing::AssertionFailure() << "a frame or shade glyph at byte " << i;
  }
  return testing::AssertionSuccess();
}

class LineModeTest : public CalculatorTest {
 protected:
  TerminalSession& launch_lines(const std::vector<std::string>& env,
                                const std::vector<std::string>& args = {}) {
    TerminalOptions o = options();
    o.extra_env = env;
    for (const std::string& a : args) o.argv.push_back(a);
    return launch_with(o);
  }
};

TEST_F(LineModeTest, TermDumbSaysEachChangeInPlainLinesAndSavesAsTheScreenDoes) {
  folder.write("VELMOR.INI", "want_clock 0\n");
  launch_lines({"TERM=dumb"});
  ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine)) << term->dump_screen();
  term->type("2\r3+");
  ASSERT_TRUE(term->wait_for_text_anywhere("Add x+y: 5.0000")) << term->dump_screen();
  term->type("i");
  ASSERT_TRUE(term->wait_for_text_anywhere("Radians mode"));
  term->type("1\r0/");
  ASSERT_TRUE(term->wait_for_text_anywhere("Error: Division by 0")) << term->dump_screen();
  EXPECT_EQ(term->row_text(1).substr(0, 18), "2                 ");
  EXPECT_EQ(term->row_text(2).substr(0, 20), "New number: 2.0000  ");
  ASSERT_TRUE(quit());
  EXPECT_TRUE(only_plain_lines(term->output()));
  EXPECT_FALSE(term->alt_screen());
  EXPECT_TRUE(termios_difference(term->initial_termios(), term->current_termios()).empty());

  // The same keys on the screen save the same settings and stacks.
  const std::optional<std::string> ini = folder.read("VELMOR.INI");
  const std::optional<std::string> stk = folder.read("VELMOR.STK");
  ASSERT_TRUE(ini && stk);
  TempFolder screen_folder;
  screen_folder.write("VELMOR.INI", "want_clock 0\n");
  TerminalOptions o = options();
  o.working_dir = screen_folder.path();
  TerminalSession screen(o);
  ASSERT_TRUE(screen.wait_for_text_anywhere("Stack X"));
  screen.type("2\r3+i1\r0/");
  ASSERT_TRUE(screen.wait_for_text_anywhere("Division by 0"));
  screen.type(" ");  // the error box closes
  ASSERT_TRUE(screen.wait_for_quiet());
  ASSERT_TRUE(quit_with_escape(screen));
  EXPECT_EQ(screen_folder.read("VELMOR.INI"), ini);
  EXPECT_EQ(screen_folder.read("VELMOR.STK"), stk);
}

TEST_F(LineModeTest, LinesOnAnXtermWriteOnlyTheInputModesAndPutThemBack) {
  launch_lines({"TERM=xterm-256color", "ESCDELAY=50"}, {"--lines", "--fresh"});
  ASSERT_TRUE(term->wait_for_text(0, 0, "Velmor 1.0, line mode (--lines); F1 help, Esc quits"));
  // A menu by number, a prompt answered, help turned, an asking key.
  term->type("F2\r3\r");
  ASSERT_TRUE(term->wait_for_text_anywhere("Number format")) << term->dump_screen();
  term->type("\x1bOP\x1b[6~x");
  ASSERT_TRUE(term->wait_for_text_anywhere("Page 2 of")) << term->dump_screen();
  term->type("\x05s");
  ASSERT_TRUE(term->wait_for_text_anywhere("s: Sine. S: Statistics. Alt-s: Arc Sine x."))
      << term->dump_screen();
  ASSERT_TRUE(quit());
  const std::string& out = term->output();
  EXPECT_TRUE(only_plain_lines(out));
  // Bracketed paste and the Alt mode are switched on, and off again at the end.
  EXPECT_NE(out.find("\x1b[?2004h"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1036;1039h"), std::string::npos);
  EXPECT_TRUE(modes_off_at_end(out));
  EXPECT_TRUE(termios_difference(term->initial_termios(), term->current_termios()).empty());
}

// Curses would crash on a damaged description: line mode never gives it one, and reads the keys
// by the forms every terminal sends.
TEST_F(LineModeTest, ADamagedDescriptionIsNeverReadAndTheKeysStillWork) {
  const std::string sound = installed_xterm_description();
  ASSERT_GT(sound.size(), 1000u) << "xterm-256color (ncurses-base) is not installed";
  TempFolder own;
  std::filesystem::create_directories(own.file(".terminfo/x"));
  // Cut short inside its tables (every xterm's string offsets alone reach past byte 600): a
  // file the start always refuses, as its sizes reach past the end.
  own.write(".terminfo/x/xterm-256color", sound.substr(0, 600));
  TerminalOptions o = options();
  o.working_dir = own.path();
  o.extra_env = {"TERM=xterm-256color", "TERMINFO=" + own.file(".terminfo")};
  o.argv.push_back("--lines");
  launch_with(o);
  ASSERT_TRUE(term->wait_for_text(0, 0, "Velmor 1.0, line mode (--lines); F1 help, Esc quits"))
      << term->dump_screen();
  term->type("2\r3+");
  ASSERT_TRUE(term->wait_for_text_anywhere("Add x+y: 5.0000")) << term->dump_screen();
  ASSERT_TRUE(quit());
}

// A play looks at the keyboard in line mode too: Escape stops a long one, which said it works.
TEST_F(LineModeTest, EscapeStopsALongPlay) {
  folder.write("VELMOR.PRG", fanning_out_programs());
  launch_lines({"TERM=dumb"});
  ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine)) << term->dump_screen();
  term->type(
      "\x10"
      "0");  // Ctrl-p 0
  ASSERT_TRUE(term->wait_for_text_anywhere("Working")) << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_text_anywhere(" stop at ")) << term->dump_screen();
  ASSERT_TRUE(quit());
}

TEST_F(LineModeTest, TheSameKeysGiveTheSameXAsKeyMode) {
  const char* const key_strings[] = {"2 Enter 3 + 4 *", "1.5 Enter 2 W 7 Alt-c -", "9 z x"};
  const char* const typed[] = {"2\r3+4*",
                               "1.5\r2W7\x1b"
                               "c-",
                               "9zx"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(key_strings[i]);
    const std::string x =
        run_in(folder.path(), std::string(VELMOR_BINARY) + " -k '" + key_strings[i] + "'").out;
    ASSERT_FALSE(x.empty());
    launch_lines({"TERM=dumb"}, {"--fresh"});
    ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine));
    term->type(typed[i]);
    EXPECT_TRUE(term->wait_for_text_anywhere(": " + x.substr(0, x.size() - 1)))
        << term->dump_screen();
    ASSERT_TRUE(quit());
  }
}

TEST_F(LineModeTest, EmacsShellLinesAreKeyWordsAnsweredOnce) {
  launch_lines({"TERM=dumb", "INSIDE_EMACS=29.1,comint"});
  ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine));
  term->type("2 Enter 3 +\n");
  ASSERT_TRUE(term->wait_for_text(1, 0, "Add x+y: 5.0000")) << term->dump_screen();
  term->type("F13\n");
  ASSERT_TRUE(term->wait_for_text_anywhere("Error: ")) << term->dump_screen();
  term->type("Esc\n");
  const auto status = term->wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  // Nothing typed is echoed, and no line but the answers.
  EXPECT_EQ(term->output().find("New number"), std::string::npos);
  EXPECT_EQ(term->output().find("2 Enter"), std::string::npos);
}

TEST_F(LineModeTest, SigtermAtAPromptSavesAndEndsByTheSignal) {
  launch_lines({"TERM=dumb"}, {"--fresh"});
  ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine));
  // A prompt waits with no clock to wake it: only the signal can.
  term->type("7\rn");
  ASSERT_TRUE(term->wait_for_text_anywhere("Which register(00-99)?"));
  term->send_signal(SIGTERM);
  const auto status = term->wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(ended_by_signal(*status, SIGTERM));
  const std::optional<std::string> stacks = folder.read("VELMOR.STK");
  ASSERT_TRUE(stacks.has_value());
  EXPECT_NE(stacks->find("\nentry 0 7 0\n"), std::string::npos) << *stacks;
  EXPECT_TRUE(termios_difference(term->initial_termios(), term->current_termios()).empty());
}

TEST_F(LineModeTest, TheCommandKeyRunsOnTheTerminalAsItIsAndSaysItsStatus) {
  launch_lines({"TERM=dumb"}, {"--fresh"});
  ASSERT_TRUE(term->wait_for_text(0, 0, FirstLine));
  term->type("Decho from-the-shell; exit 3\r");
  ASSERT_TRUE(term->wait_for_text_anywhere("Exit status 3")) << term->dump_screen();
  EXPECT_TRUE(term->find_text("from-the-shell").has_value());
  // The keys after it are the calculator's again, in raw mode.
  term->type("5z");
  ASSERT_TRUE(term->wait_for_text_anywhere("Square root x: 2.2361")) << term->dump_screen();
  ASSERT_TRUE(quit());
  EXPECT_TRUE(only_plain_lines(term->output()));
}

TEST_F(LineModeTest, StandardInputThatIsNoTerminalIsStillRefusedWithoutLines) {
  TerminalOptions o = options();
  o.extra_env = {"TERM=dumb"};
  o.stdin_from_pipe = true;
  o.separate_stderr = true;
  launch_with(o);
  const auto status = term->wait_for_exit();
  ASSERT_TRUE(status.has_value()) << term->dump_screen();
  EXPECT_EQ(status->code, 2);
  EXPECT_EQ(folder.read("VELMOR.INI"), std::nullopt);
  EXPECT_EQ(term->output().find("line mode"), std::string::npos);
}

}  // namespace
}  // namespace velmor
