// The keys of real terminals through a real terminal: each TERM's own strings, the forms no
// description names, Alt as xterm sends it by default, and sequences slowed or cut by a link.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";

class TerminalKeysTest : public CalculatorTest {
 protected:
  // The calculator under this TERM (and more settings), 5 and 7 on the stack; 7 was typed
  // and taken by F3, a key with no operation, as any key takes it.
  testing::AssertionResult start_with_five_seven(const std::string& term_name,
                                                 std::vector<std::string> env = {}) {
    folder.write("VELMOR.INI", NoClock);
    TerminalOptions o = options();
    o.extra_env = std::move(env);
    o.extra_env.push_back("TERM=" + term_name);
    launch_with(o);
    if (!term->started()) return testing::AssertionFailure() << "not started";
    if (auto shown = wait_for_main_screen(); !shown) return shown;
    term->type("5" + keys::Enter + "7\x1b[13~");
    if (auto shown = stack_line_shows(1, "5.0000"); !shown) return shown;
    return stack_line_shows(0, "7.0000");
  }
  // The stack still holds 5 and 7, and the program runs.
  testing::AssertionResult five_seven_untouched() {
    if (!term->wait_for_quiet()) return testing::AssertionFailure() << "no quiet";
    if (term->wait_for_exit(Millis{0})) return testing::AssertionFailure() << "it ended";
    if (auto shown = stack_line_shows(1, "5.0000"); !shown) return shown;
    return stack_line_shows(0, "7.0000");
  }
};

TEST_F(TerminalKeysTest, SequencesSlowedByALinkAreNeverKeysAndALoneEscapeStillQuits) {
  // Each read in two writes 600 ms apart: as keys, any of them would change the stack or quit.
  const std::string overlong = "\x1b[2" + std::string(62, '0') + "00~";
  const struct {
    const char* name;
    std::string first, rest;
  } cases[] = {
      {"Alt-e with an acute", "\x1b", "\xc3\xa9"},
      {"Alt-pound", "\x1b", "\xc2\xa3"},
      {"Linux console F3", "\x1b[", "[C"},
      {"rxvt Ctrl-Left", "\x1bO", "d"},
      {"konsole Shift-F1", "\x1bO", "2P"},
      {"an unknown SS3", "\x1bO", "z"},
      {"an unknown control sequence", "\x1b[9", "9;5y"},
      {"an overlong sequence", overlong.substr(0, 30), overlong.substr(30)},
      {"half a click", "\x1b[<0;3", ";3M"},
      {"a paste's end marker", "\x1b[200~1+2\x1b", "[201~"},
  };
  ASSERT_TRUE(start_with_five_seven("xterm-256color", {"ESCDELAY=1000"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    term->type(c.first);
    term->pump(Millis{600});
    term->type(c.rest);
    EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
  }
  // The pasted text went as a paste, refused as no number, and typed nothing.
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, ADeleteSlowedByALinkIsDelete) {
  ASSERT_TRUE(start_with_five_seven("xterm-256color"));
  term->type("\x1b[");
  term->pump(Millis{600});
  term->type("3~");
  // Delete clears X; as a lone Escape it would have quit.
  EXPECT_TRUE(stack_line_shows(0, "0")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "5.0000"));
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, TheLinuxConsolesF3LeavesTheStackAlone) {
  ASSERT_TRUE(start_with_five_seven("linux"));
  term->type("\x1b[[C");  // F3: read as C once, which cleared the stack
  EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, RxvtsCtrlLeftDoesNothingAndItsShiftDeleteIsDelete) {
  ASSERT_TRUE(start_with_five_seven("rxvt-unicode"));
  term->type("\x1bOd");  // Ctrl-Left: once Alt-Shift-O and d
  EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
  term->type("\x1b[3$");  // Shift-Delete, which a PC reports as Delete
  EXPECT_TRUE(stack_line_shows(0, "0")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "5.0000"));
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, AltRAsADefaultXtermSendsItSwitchesToImaginary) {
  ASSERT_TRUE(start_with_five_seven("xterm"));
  term->type("\xc3\xb2");  // ò: Alt-R with the eighth bit set, in UTF-8
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─IMAG")) << term->dump_screen();
  EXPECT_TRUE(quit());
  // While it ran, Alt and Meta sent Escape; at the end the terminal's own settings are back.
  const std::string& out = term->output();
  const auto set = out.find("\x1b[?1036;1039s\x1b[?1036;1039h");
  ASSERT_NE(set, std::string::npos) << "Alt and Meta were not asked to send Escape";
  EXPECT_NE(out.find("\x1b[?1036;1039r", set), std::string::npos) << "not put back at exit";
}

TEST_F(TerminalKeysTest, AltShiftXThenKeysIsNoTerminalString) {
  ASSERT_TRUE(start_with_five_seven("xterm-256color"));
  // Alt-Shift-x has no operation: the typed 9 is stored. The line end shows that "ESC X"
  // opened no string: 7 and Enter are keys.
  term->type("9\x1bX7\r");
  EXPECT_TRUE(stack_line_shows(2, "9.0000")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "7.0000"));
  EXPECT_TRUE(stack_line_shows(0, "7.0000"));
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, DigitsAfterAnOverlongSequenceAreTyped) {
  ASSERT_TRUE(start_with_five_seven("xterm-256color"));
  term->type("\x1b[2" + std::string(62, '0') + "00~12");
  EXPECT_TRUE(stack_line_shows(0, " 12")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "7.0000"));
  EXPECT_TRUE(quit());
}

TEST_F(TerminalKeysTest, F1OpensHelpUnderEveryTestedTerminal) {
  // Each terminal's kf1, as its terminfo description gives it.
  const struct {
    const char* term;
    const char* f1;
  } terminals[] = {
      {"xterm", "\x1bOP"},           {"xterm-256color", "\x1bOP"}, {"linux", "\x1b[[A"},
      {"rxvt-unicode", "\x1b[11~"},  {"rxvt", "\x1b[11~"},         {"screen", "\x1bOP"},
      {"screen-256color", "\x1bOP"}, {"tmux-256color", "\x1bOP"},  {"vt220", "\x1bOP"},
      {"vt100", "\x1bOP"},           {"putty", "\x1b[11~"},        {"konsole", "\x1bOP"},
      {"vte-256color", "\x1bOP"},    {"alacritty", "\x1bOP"},      {"st-256color", "\x1bOP"},
      {"mintty", "\x1bOP"},          {"Eterm", "\x1b[11~"},        {"iterm2", "\x1bOP"},
  };
  for (const auto& t : terminals) {
    SCOPED_TRACE(t.term);
    ASSERT_TRUE(start_with_five_seven(t.term));
    term->type(t.f1);
    EXPECT_TRUE(term->wait_for_text_anywhere("Velmor help")) << term->dump_screen();
    term->type("q");  // closes help
    EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
    EXPECT_TRUE(quit());
  }
}

}  // namespace
}  // namespace velmor
