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
  // Alt-e in two writes 600 ms apart, under a longer ESCDELAY: as Escape it would quit. The
  // decoder's tests hold the other forms a link may slow, on its clock.
  ASSERT_TRUE(start_with_five_seven("xterm-256color", {"ESCDELAY=1000"}));
  term->type("\x1b");
  term->pump(Millis{600});
  term->type("\xc3\xa9");
  EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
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

// Each terminal's kf1, as its terminfo description gives it; one test each, so that they run
// side by side.
struct TermF1 {
  const char* term;
  const char* f1;
};

class TerminalF1Test : public TerminalKeysTest, public testing::WithParamInterface<TermF1> {};

TEST_P(TerminalF1Test, F1OpensHelpUnderEveryTestedTerminal) {
  ASSERT_TRUE(start_with_five_seven(GetParam().term));
  term->type(GetParam().f1);
  EXPECT_TRUE(term->wait_for_text_anywhere("Velmor help")) << term->dump_screen();
  term->type("q");  // closes help
  EXPECT_TRUE(five_seven_untouched()) << term->dump_screen();
  EXPECT_TRUE(quit());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalF1Test,
    testing::Values(TermF1{"xterm", "\x1bOP"}, TermF1{"xterm-256color", "\x1bOP"},
                    TermF1{"linux", "\x1b[[A"}, TermF1{"rxvt-unicode", "\x1b[11~"},
                    TermF1{"rxvt", "\x1b[11~"}, TermF1{"screen", "\x1bOP"},
                    TermF1{"screen-256color", "\x1bOP"}, TermF1{"tmux-256color", "\x1bOP"},
                    TermF1{"vt220", "\x1bOP"}, TermF1{"vt100", "\x1bOP"},
                    TermF1{"putty", "\x1b[11~"}, TermF1{"konsole", "\x1bOP"},
                    TermF1{"vte-256color", "\x1bOP"}, TermF1{"alacritty", "\x1bOP"},
                    TermF1{"st-256color", "\x1bOP"}, TermF1{"mintty", "\x1bOP"},
                    TermF1{"Eterm", "\x1b[11~"}, TermF1{"iterm2", "\x1bOP"}),
    [](const testing::TestParamInfo<TermF1>& param) {
      std::string name = param.param.term;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace velmor
