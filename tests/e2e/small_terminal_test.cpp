// The usual 80 x 24 terminal, a terminal without colours on request (NO_COLOR), a terminal too
// small for the calculator, and the mark of the integer formats in the stack header.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
const std::string TitleRow =
    "┌────────────────────────Velmor 1.0──────────────────────────┐┌Stack X─REAL────┐";

std::string left_click(int row, int col) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m";
}

long bells_in(const std::string& output) { return std::count(output.begin(), output.end(), '\a'); }

using SmallTerminalTest = CalculatorTest;

TEST_F(SmallTerminalTest, EightyByTwentyFourShowsAllButTheBottomFrameLine) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 0, TitleRow)) << term->dump_screen();
  term->type("123" + keys::Enter);
  // X on the terminal's last row, where the model's row 23 is; no bottom border below it.
  EXPECT_TRUE(term->expect_screen(R"(
││123.0000▒▒▒▒▒▒▒▒│|
││123.0000▒▒▒▒▒▒▒▒│|
)",
                                  22, 61))
      << term->dump_screen();

  // A click lands on the key it lands on in a 25-row terminal.
  term->type("30");
  ASSERT_TRUE(stack_line_shows(0, " 30"));
  term->type(left_click(8, 8));
  EXPECT_TRUE(stack_line_shows(0, "0.5000"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Sine           "));
  ASSERT_TRUE(quit());
}

TEST_F(SmallTerminalTest, ThousandsMarkKeepsItsTailWithoutTheBottomRow) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 0, TitleRow)) << term->dump_screen();
  term->type("7319.25" + keys::Enter);
  // The comma after the 7 is raised a row, dot and tail; the point stays a dot on the last row.
  EXPECT_TRUE(term->expect_screen(R"(
│▒▒▒▒▒▒▒▒▒▒▒▒   █   ███    █   ▐███  ▐███  ▐███  ▐▌ █  ▐▌ █  │|
│▒▒▒▒▒▒▒▒▒▒▒▒   █▐▌   █    █      █  ▐▌       █  ▐▌ █  ▐▌ █  │|
│▒▒▒▒▒▒▒▒▒▒▒▒   █ ▌▐███    █   ▐███▐▌▐███  ▐███  ▐███  ▐███  │|
)",
                                  21, 0))
      << term->dump_screen();
  ASSERT_TRUE(quit());
}

TEST_F(SmallTerminalTest, BehindTheNoticeOnlyEscapeAndCtrlLAct) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("5" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "5.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  term->resize(20, 80);
  ASSERT_TRUE(
      term->wait_for_text(0, 0, "Velmor needs a terminal of at least 80 x 24; this one is 80x20"));
  const long bells = bells_in(term->output());
  // A digit, an operation and the command key would all act unseen.
  long expected = bells;
  for (const std::string key : {"7", "+", "D"}) {
    term->type(key);
    ++expected;
    EXPECT_TRUE(term->wait_until([&] { return bells_in(term->output()) == expected; }))
        << "no tone for " << key;
  }
  term->type("\x0c");  // Ctrl-L redraws the notice
  ASSERT_TRUE(term->wait_for_quiet());
  EXPECT_EQ(bells_in(term->output()), expected);
  EXPECT_TRUE(term->wait_for_text(0, 0, "Velmor needs a terminal"));

  term->resize(25, 80);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  term->resize(20, 80);
  ASSERT_TRUE(term->wait_for_text(0, 0, "Velmor needs a terminal"));
  ASSERT_TRUE(quit());  // Escape still quits
  const auto saved = folder.read("VELMOR.STK");
  ASSERT_TRUE(saved.has_value());
  // What was typed behind the notice never reached the stack that was saved.
  EXPECT_NE(saved->find("stack 0 top 2\nentry 0 5 0\n"), std::string::npos) << *saved;
}

TEST_F(SmallTerminalTest, OneRowFewerStillGetsTheNotice) {
  launch(23, 80, &NoClock);
  EXPECT_TRUE(
      term->wait_for_text(0, 0, "Velmor needs a terminal of at least 80 x 24; this one is 80x23"))
      << term->dump_screen();
  term->resize(24, 80);
  EXPECT_TRUE(term->wait_for_text(0, 0, TitleRow)) << term->dump_screen();
  ASSERT_TRUE(quit());
}

TEST_F(SmallTerminalTest, IntegerFormatIsNamedInTheStackHeader) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("F" + keys::Down + keys::Down + keys::Down + keys::Down + keys::Enter + "ff" +
             keys::Enter);
  EXPECT_TRUE(term->wait_for_text(0, 62, "┌Stack X─REAL─HEX┐")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "ff"));
  ASSERT_TRUE(quit());
}

TEST_F(SmallTerminalTest, NoColorDrawsWithoutColours) {
  struct Case {
    const char* no_color;
    bool coloured;
  };
  for (const Case& c : {Case{"1", false}, Case{"", true}}) {
    SCOPED_TRACE(std::string("NO_COLOR=") + c.no_color);
    TempFolder own;
    own.write("VELMOR.INI", NoClock);
    TerminalOptions o = options();
    o.working_dir = own.path();
    o.extra_env.push_back(std::string("NO_COLOR=") + c.no_color);
    launch_with(o);
    ASSERT_TRUE(wait_for_main_screen());
    term->type("F" + keys::Down);  // the menu's highlight bar, black on light grey
    ASSERT_TRUE(term->wait_for_text(5, 21, "Fixed precision"));
    ASSERT_TRUE(term->wait_for_quiet());
    int chosen_colours = 0;
    for (int row = 0; row < term->rows(); ++row)
      for (int col = 0; col < term->cols(); ++col) {
        const CellInfo cell = term->cell(row, col);
        chosen_colours += !cell.fg.is_default || !cell.bg.is_default;
      }
    if (c.coloured) {
      EXPECT_GT(chosen_colours, 0);
      EXPECT_TRUE(shows_attribute(*term, 5, 21, 0x70));
    } else {
      EXPECT_EQ(chosen_colours, 0) << term->dump_screen();
      EXPECT_TRUE(term->cell(5, 21).reverse);   // the highlight stands out reversed
      EXPECT_FALSE(term->cell(6, 21).reverse);  // the other entries do not
    }
    term->type(keys::Escape);
    ASSERT_TRUE(term->wait_for_text(5, 19, "└────┘└────┘"));  // the key map the menu covered
    if (!c.coloured) {
      // The label layers of key W and E stay apart: Shift underlined, plain bold, Alt neither.
      const CellInfo shift = term->cell(2, 8), plain = term->cell(3, 14), alt = term->cell(4, 14);
      EXPECT_EQ(shift.glyph + plain.glyph + alt.glyph, "yE1");
      EXPECT_TRUE(shift.underline);
      EXPECT_TRUE(plain.bold);
      EXPECT_FALSE(plain.underline);
      EXPECT_FALSE(alt.bold || alt.underline);
    }
    ASSERT_TRUE(quit());
  }
}

}  // namespace
}  // namespace velmor
