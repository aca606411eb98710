// Input beyond single keys, through a real terminal: mouse clicks, pastes, copying X, undo and
// redo.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";

// An SGR mouse report of the left button on a screen cell (0-based; the report counts from 1).
std::string left_button(int row, int col, bool press) {
  return "\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + (press ? "M" : "m");
}
std::string click(int row, int col) {
  return left_button(row, col, true) + left_button(row, col, false);
}

std::string bracketed_paste(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// True when the mode was switched on and, after the last switch on, off again.
bool switched_on_then_off(const std::string& output, const std::string& mode) {
  const auto on = output.rfind("\x1b[?" + mode + "h");
  return on != std::string::npos && output.find("\x1b[?" + mode + "l", on) != std::string::npos;
}

using InputFeaturesTest = CalculatorTest;

TEST_F(InputFeaturesTest, ClickOnALabelRunsItsKey) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->wait_until([&] {
    const std::string& out = term->output();
    return contains(out, "\x1b[?1006h") &&
           (contains(out, "\x1b[?1000h") || contains(out, "\x1b[?1002h"));
  })) << "mouse reporting was not switched on";
  ASSERT_TRUE(term->wait_for_text(8, 8, "sin "));
  EXPECT_TRUE(term->wait_for_text(17, 8, "DEG "));

  term->type("30");
  ASSERT_TRUE(stack_line_shows(0, " 30"));
  term->type(click(8, 8));
  EXPECT_TRUE(stack_line_shows(0, "0.5000"));
  EXPECT_TRUE(stack_line_shows(1, "0"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Sine           "));

  ASSERT_TRUE(quit());
  EXPECT_TRUE(switched_on_then_off(term->output(), "1006")) << "mouse reporting left on at exit";
}

TEST_F(InputFeaturesTest, PastedNumberIsTypedAndOtherTextChangesNothing) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->wait_until([&] { return contains(term->output(), "\x1b[?2004h"); }))
      << "bracketed paste was not switched on";

  term->type(bracketed_paste("1.5e3"));
  EXPECT_TRUE(stack_line_shows(0, "1500.0000"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Pasted         "));
  term->type(keys::Enter);
  EXPECT_TRUE(stack_line_shows(1, "1500.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  // As keys, "Dq" would open the command prompt and type into it; a number with a thousands
  // separator is not one number either. Each is refused with a tone and said so.
  const CellRect description{17, 46, 17, 60};
  for (const std::string text : {"Dq", "1,234.5"}) {
    SCOPED_TRACE(text);
    const long bells = std::count(term->output().begin(), term->output().end(), '\a');
    term->type(bracketed_paste(text));
    EXPECT_TRUE(term->wait_for_text(17, 46, "Paste refused  "));
    EXPECT_TRUE(term->wait_until(
        [&] { return std::count(term->output().begin(), term->output().end(), '\a') > bells; }));
    EXPECT_TRUE(term->wait_for_snapshot(before, {description}, Millis{200}));
  }
  // The next key is still a digit of a new number, not an answer to a prompt.
  term->type("7");
  EXPECT_TRUE(stack_line_shows(0, " 7"));
  EXPECT_TRUE(stack_line_shows(1, "1500.0000"));

  ASSERT_TRUE(quit());
  EXPECT_TRUE(switched_on_then_off(term->output(), "2004")) << "bracketed paste left on at exit";
}

// Asked of every terminal that may know it, though rxvt-unicode's description does not name
// it; not of the Linux console and DEC's terminals, which do not.
TEST_F(InputFeaturesTest, BracketedPasteIsAskedWhereTheDescriptionDoesNotNameIt) {
  const struct {
    const char* term;
    bool asked;
  } terminals[] = {
      {"rxvt-unicode-256color", true},
      {"vt520", true},
      {"vt100", false},
      {"vt100-am", false},
      {"vt220", false},
      {"linux", false},
      {"linux2.6", false},
  };
  for (const auto& t : terminals) {
    SCOPED_TRACE(t.term);
    folder.write("VELMOR.INI", NoClock);
    TerminalOptions o = options();
    o.extra_env.push_back(std::string("TERM=") + t.term);
    launch_with(o);
    ASSERT_TRUE(wait_for_main_screen());
    if (t.asked) {
      EXPECT_TRUE(term->wait_until([&] { return contains(term->output(), "\x1b[?2004h"); }))
          << "bracketed paste was not switched on";
      // As keys, "90s" would take a sine.
      term->type(bracketed_paste("90s"));
      EXPECT_TRUE(term->wait_for_text(17, 46, "Paste refused  "));
      EXPECT_TRUE(stack_line_shows(0, "0"));
    }
    ASSERT_TRUE(quit());
    EXPECT_EQ(contains(term->output(), "\x1b[?2004h"), t.asked);
    if (t.asked) {
      EXPECT_TRUE(switched_on_then_off(term->output(), "2004")) << "left on at exit";
    }
  }
}

TEST_F(InputFeaturesTest, CtrlCPutsXOnTheClipboard) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("2.5" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "2.5000"));
  ASSERT_TRUE(clipboard_writes(term->output()).empty());

  term->type("\x03");
  EXPECT_TRUE(term->wait_until([&] { return !clipboard_writes(term->output()).empty(); }))
      << "no clipboard write in the output";
  EXPECT_EQ(clipboard_writes(term->output()), std::vector<std::string>{"2.5"});
  // No clipboard tool is named here (no DISPLAY): the copy could only be sent to the terminal.
  EXPECT_TRUE(term->wait_for_text(17, 46, "Sent x to term "));
  // Ctrl-C is a key here, not an interrupt: the calculator goes on.
  term->type("1+");
  EXPECT_TRUE(stack_line_shows(0, "3.5000"));
  ASSERT_TRUE(quit());
}

TEST_F(InputFeaturesTest, PastedNumberKeepsItsExactValueThroughCopy) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  // Longer than the 15 characters a typed number holds, and beyond the 20-place text of X.
  term->type(bracketed_paste("123456789012345678"));
  EXPECT_TRUE(stack_line_shows(0, "1.235e+017"));
  term->type("\x03");
  EXPECT_TRUE(term->wait_until([&] { return !clipboard_writes(term->output()).empty(); }));
  term->type(bracketed_paste("1.2345678901234566e-7"));
  EXPECT_TRUE(stack_line_shows(0, "1.235e-007"));
  EXPECT_TRUE(stack_line_shows(1, "1.235e+017"));
  term->type("\x03");
  EXPECT_TRUE(term->wait_until([&] { return clipboard_writes(term->output()).size() == 2; }));
  EXPECT_EQ(clipboard_writes(term->output()),
            (std::vector<std::string>{"123456789012345680", "1.2345678901234566e-07"}));
  ASSERT_TRUE(quit());
}

TEST_F(InputFeaturesTest, CtrlZBringsBackTheOperandsAndCtrlYTheResult) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("3" + keys::Enter + "4+");
  ASSERT_TRUE(stack_line_shows(0, "7.0000"));
  ASSERT_TRUE(stack_line_shows(1, "0"));

  term->type("\x1a");
  EXPECT_TRUE(stack_line_shows(0, "4.0000"));
  EXPECT_TRUE(stack_line_shows(1, "3.0000"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Undo           "));

  term->type("\x19");
  EXPECT_TRUE(stack_line_shows(0, "7.0000"));
  EXPECT_TRUE(stack_line_shows(1, "0"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Redo           "));
  ASSERT_TRUE(quit());
}

// A push of the kitty keyboard modes ("ESC [ > flags u").
bool pushes_kitty_modes(const std::string& output) {
  for (auto at = output.find("\x1b[>"); at != std::string::npos;
       at = output.find("\x1b[>", at + 1)) {
    std::size_t end = at + 3;
    while (end < output.size() && output[end] >= '0' && output[end] <= '9') ++end;
    if (end > at + 3 && end < output.size() && output[end] == 'u') return true;
  }
  return false;
}

TEST_F(InputFeaturesTest, TerminalWithoutTheKittyProtocolKeepsPlainKeys) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->wait_until([&] { return contains(term->output(), "\x1b[?u"); }))
      << "the keyboard protocol was not asked for";
  term->type(keys::alt('r'));  // Alt as a leading Escape
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─IMAG"));
  ASSERT_TRUE(quit());  // a lone Escape byte
  EXPECT_FALSE(pushes_kitty_modes(term->output()));
}

TEST_F(InputFeaturesTest, KittyTerminalGetsDisambiguatedKeys) {
  folder.write("VELMOR.INI", NoClock);
  launch_with(options());
  // The answer to the protocol query waits in the input before the program asks, so the
  // program reads it ahead of the emulator's own reply to the device attributes query.
  term->type("\x1b[?0u");
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->wait_until([&] { return pushes_kitty_modes(term->output()); }))
      << "the disambiguating mode was not switched on";
  term->type("\x1b[114;3u");  // Alt-r as such a terminal sends it
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─IMAG"));
  term->type("\x1b[114;3u");
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─REAL"));
  term->type("4" + keys::Enter);
  EXPECT_TRUE(stack_line_shows(0, "4.0000"));

  term->type("\x1b[27u");  // Escape
  const auto status = term->wait_for_exit();
  ASSERT_TRUE(status.has_value()) << "still running after Escape:\n" << term->dump_screen();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  const std::string& out = term->output();
  const auto pushed = out.rfind("\x1b[>");
  EXPECT_NE(out.find("\x1b[<u", pushed == std::string::npos ? 0 : pushed), std::string::npos)
      << "the keyboard modes were not given back at exit";
  EXPECT_TRUE(terminal_restored(*term));
}

}  // namespace
}  // namespace velmor
