// The stack window: header, whole-window and single-line redraws, scrolling, the typed X line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/stack_moves.h"
#include "screen/layout.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "screen_probe.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

// Draws the stack window into the fixture's screen and reads characters and attributes back from
// fixed rows and columns. Whole-window draws, single-line draws and the scrolling done by pushes
// and drops are compared with expected text or with each other. The checks on neighbouring border
// cells matter as much as those on the text, since they show that nothing is written outside the
// field.
class StackWindowTest : public CalcTest {
 protected:
  // Position 0 is X on row 23 and higher positions lie above it, so position 2 is row 21. The
  // field is columns 63 to 78; column 79 is the border.
  std::string line(int position) const { return screen_text(23 - position, 63, 16); }
  // The rest of a field shows the background cell's character, which need not be a space. resize
  // would also cut a longer text to 16.
  std::string padded(std::string text) const {
    text.resize(16, static_cast<char>(calc->background_cell.ch));
    return text;
  }
};

TEST_F(StackWindowTest, HeaderNamesTheStackAndThePartShown) {
  const char letters[] = {'X', 'Y', 'Z', 'W'};
  for (int stack = 0; stack < 4; ++stack) {
    for (bool imaginary : {false, true}) {
      calc->run.imaginary_mode = imaginary;
      draw_stack_window(screen_view(*calc), stack);
      // Twelve columns: seven for the name and letter, one line character, four for the part
      // shown.
      EXPECT_EQ(screen_text(0, 63, 12),
                std::string("Stack ") + letters[stack] + "\xC4" + (imaginary ? "IMAG" : "REAL"));
    }
  }
}

TEST_F(StackWindowTest, IntegerFormatsAreNamedInTheTopBorder) {
  struct Case {
    int format;
    const char* mark;  // columns 76 to 78
  };
  // Order matters here: 0 comes right after BIN, so its row also shows that a mark already on the
  // screen is replaced by plain border.
  const Case cases[] = {{1, "\xC4\xC4\xC4"}, {4, "\xC4\xC4\xC4"}, {5, "HEX"},         {6, "OCT"},
                        {7, "BIN"},          {0, "\xC4\xC4\xC4"}, {9, "\xC4\xC4\xC4"}};
  for (const Case& c : cases) {
    for (bool imaginary : {false, true}) {
      calc->settings.number_format = static_cast<std::int16_t>(c.format);
      calc->run.imaginary_mode = imaginary;
      draw_stack_window(screen_view(*calc), 0);
      // Columns 62 to 79 take in both corners, so a header of the wrong length would show: 1 + 7 +
      // 1 + 4 + 1 + 3 + 1 = 18.
      EXPECT_EQ(
          screen_text(0, 62, 18),
          std::string("\xDAStack X\xC4") + (imaginary ? "IMAG" : "REAL") + "\xC4" + c.mark + "\xBF")
          << c.format << " " << imaginary;
      for (int column = 76; column <= 78; ++column)
        EXPECT_EQ(attrib_at(0, column), calc->main_attrib());
    }
  }
}

TEST_F(StackWindowTest, TheFormatMarkFollowsTheFormatKeyAndTheModeKey) {
  const auto header = [&] { return screen_text(0, 71, 8); };
  // Queued before the press, because handling F reads these keys itself.
  for (int i = 0; i < 4; ++i) queue(keys::Down);
  queue(keys::Enter);
  press('F');  // hexadecimal
  EXPECT_EQ(header(), "REAL\xC4HEX");
  press(keys::alt(19));  // imaginary mode
  EXPECT_EQ(header(), "IMAG\xC4HEX");
  queue(keys::End);
  queue(keys::Enter);
  press('F');  // binary
  // The literal is split because a hex escape takes in every hex digit after it: B is one, so
  // \xC4B would be read as a single character. HEX needs no split, as H is not a hex digit.
  EXPECT_EQ(header(),
            "IMAG\xC4"
            "BIN");
  // The list does not open on the format in force: Enter alone picks fixed point although binary
  // was set. The 2 answers the question that follows.
  queue(keys::Enter);
  answer("2");
  press('F');  // fixed point: the border is whole again
  EXPECT_EQ(header(), "IMAG\xC4\xC4\xC4\xC4");
  press(keys::alt(19));
  EXPECT_EQ(header(), "REAL\xC4\xC4\xC4\xC4");
}

TEST_F(StackWindowTest, WindowMarksEveryComplexValueTheLineOnlyVisibleOnes) {
  struct Case {
    double im;
    bool window_mark, line_mark;
  };
  // The window's mark agrees with im != 0, which holds for NaN and not for -0.0. The line's mark
  // needs a size above some bound between 1e-25 and 1e-19, and NaN is not above any bound.
  const Case cases[] = {
      {1e-25, true, false}, {std::numeric_limits<double>::quiet_NaN(), true, false},
      {-0.0, false, false}, {1e-19, true, true},
      {-3.0, true, true},
  };
  // The mark is the imaginary part's in both modes: in imaginary mode it is the part shown, and
  // the real part (2 here) is never marked.
  for (bool imaginary : {false, true}) {
    calc->run.imaginary_mode = imaginary;
    for (const Case& c : cases) {
      X() = Complex(2.0, c.im);
      draw_stack_window(screen_view(*calc), 0);
      EXPECT_EQ(screen_text(23, 78, 1) == "c", c.window_mark) << c.im << " " << imaginary;
      // Drawn over the window's result, so for 1e-25 the line must also remove the c that the
      // window has just put in column 78.
      draw_stack_line(screen_view(*calc), X(), 0);
      EXPECT_EQ(screen_text(23, 78, 1) == "c", c.line_mark) << c.im << " " << imaginary;
      if (!imaginary) {
        EXPECT_EQ(screen_text(23, 63, 6), "2.0000") << c.im;
      }
    }
  }
}

TEST_F(StackWindowTest, LongTextIsTooLargeInTheWindowButCutOnALine) {
  struct Case {
    int places;
    const char *window, *line;
  };
  // 123.456 with 12 places is 3 + 1 + 12 = 16 characters and just fits. With 13 places it is 17:
  // the window refuses it, while the line keeps the first 16.
  const Case cases[] = {
      {12, "123.456000000000", "123.456000000000"},
      {13, "too large", "123.456000000000"},
  };
  for (const Case& c : cases) {
    calc->settings.signif = static_cast<std::int16_t>(c.places);
    X() = Complex(123.456, 0.0);
    draw_stack_window(screen_view(*calc), 0);
    EXPECT_EQ(line(0), padded(c.window)) << c.places;
    draw_stack_line(screen_view(*calc), X(), 0);
    EXPECT_EQ(line(0), padded(c.line)) << c.places;
    // The seventeenth character would land here, on the border.
    EXPECT_EQ(screen_text(23, 79, 1), "\xB3");
  }
}

TEST_F(StackWindowTest, TopEntryIsDrawnInStackMaxAttrib) {
  calc->settings.stack_max_attrib = 0x4F;
  // With the top at 2, the coloured line is row 23 - 2 = 21.
  calc->stacks.set_top(2);
  draw_stack_window(screen_view(*calc), 0);
  EXPECT_EQ(attrib_at(21, 63), 0x4F);
  EXPECT_EQ(attrib_at(22, 63), 15);
  EXPECT_EQ(attrib_at(23, 63), 15);
  // A single-line draw must pick the colour by comparing its position with the top, just as the
  // window does.
  draw_stack_line(screen_view(*calc), entry(1), 1);
  EXPECT_EQ(attrib_at(22, 63), 15);
  draw_stack_line(screen_view(*calc), entry(2), 2);
  EXPECT_EQ(attrib_at(21, 63), 0x4F);
  // The coloured line must not leave its attribute set on the screen, or later text would be drawn
  // in 0x4F.
  EXPECT_EQ(calc->screen.attrib(), calc->main_attrib());
}

// After a push or a drop the scrolled window looks exactly as a full redraw would.
TEST_F(StackWindowTest, ScrollingMatchesAFullRedraw) {
  // Returns the cells that a full redraw changes, so an empty list means the scrolled window was
  // already right. The redraw also gives the next step a correct window to start from.
  const auto redrawn = [&] {
    const std::vector<Cell> scrolled = snapshot(calc->screen);
    draw_stack_window(screen_view(*calc), calc->stacks.current());
    return changed_cells(scrolled, snapshot(calc->screen));
  };
  calc->settings.stack_max_attrib = 0x4F;  // the top line must keep its colour as it moves
  draw_stack_window(screen_view(*calc), 0);
  for (double v : {1.0, 2.5, -3.0, 4.0}) {
    push_value(*calc, Complex(v, 0.0));
    EXPECT_EQ(redrawn(), std::vector<std::string>{}) << "push " << v;
  }
  EXPECT_EQ(line(0), padded("4.0000"));
  EXPECT_EQ(line(1), padded("-3.0000"));
  for (int i = 0; i < 3; ++i) {
    drop_stack(*calc);
    EXPECT_EQ(redrawn(), std::vector<std::string>{}) << "drop " << i;
  }
  // The four pushes went on top of the starting 0, so three drops leave 1 in X and that 0 above
  // it.
  EXPECT_EQ(line(0), padded("1.0000"));
  EXPECT_EQ(line(1), padded("0"));
}

TEST(StackWindowBoundsTest, PositionsAboveTheWindowAreNotDrawn) {
  ScriptedPlatform platform;
  Settings settings;
  // Positions run from 0 to 30, but rows 23 up to 1 have room only for positions 0 to 22.
  settings.stack_max = 30;
  Calculator calc(platform, settings);
  draw_screen(screen_view(calc));
  calc.stacks.zero_all();
  calc.stacks.set_top(30);
  for (int i = 0; i <= 30; ++i) calc.stacks.entry(i) = Complex(i, 1.0);
  const std::vector<Cell> before = snapshot(calc.screen);
  draw_stack_window(screen_view(calc), 0);
  for (const std::string& cell : changed_cells(before, snapshot(calc.screen))) {
    // stoi stops at the comma, so skipping the bracket is enough to get the row.
    const int row = std::stoi(cell.substr(1));
    const int column = std::stoi(cell.substr(cell.find(',') + 1));
    const bool header = row == 0 && column >= 63 && column <= 74;
    EXPECT_TRUE(header || (row >= 1 && row <= 23 && column >= 63 && column <= 78)) << cell;
  }
  // Each entry holds its own position, so row 1 must read 22, the highest position that fits.
  EXPECT_EQ(bytes(calc.screen, 1, 63, 7), "22.0000");
  const std::vector<Cell> drawn = snapshot(calc.screen);
  // Position 25 would be row 23 - 25 = -2, above the screen, so the call must leave every cell as
  // it was.
  draw_stack_line(screen_view(calc), Complex(7.0, 1.0), 25);
  EXPECT_EQ(changed_cells(drawn, snapshot(calc.screen)), std::vector<std::string>{});
}

TEST_F(StackWindowTest, TypedEntryKeepsItsLastSixteenCharactersInTheField) {
  struct Case {
    const char *mantissa, *exponent, *shown;
  };
  // Mantissa and exponent are joined before the cut: in the second row 16 + 5 = 21 characters lose
  // the first five, the blank and 1234, so the exponent stays in view.
  const Case cases[] = {
      {" 1.5", "+03", " 1.5+03"},
      {" 123456789012345", "+1234", "56789012345+1234"},
      {"-123456789012345", "", "-123456789012345"},
  };
  for (const Case& c : cases) {
    draw_entry_line(screen_view(*calc), c.mantissa, c.exponent);
    EXPECT_EQ(line(0), padded(c.shown)) << c.mantissa;
    EXPECT_EQ(screen_text(23, 79, 1), "\xB3");
    EXPECT_EQ(screen_text(24, 63, 1), "\xC4");
  }
}

TEST_F(StackWindowTest, DescriptionAndAngleModeStayInTheirFields) {
  draw_description(screen_view(*calc), "Sine           ");
  EXPECT_EQ(screen_text(17, 46, 15), "Sine           ");
  // Only the given characters are written and the field is not cleared, so Pi over Sine reads
  // Pine. A caller must pad to 15 characters to replace an older text.
  draw_description(screen_view(*calc), "Pi");
  EXPECT_EQ(screen_text(17, 46, 15), "Pine           ");
  draw_description(screen_view(*calc), "A description much longer than its field");
  EXPECT_EQ(screen_text(17, 46, 16), "A description m\xB3");

  struct Mode {
    int deg_mode;
    const char* shown;
  };
  // Every value here other than 1 and 2 shows DEG. The blank after the three-letter names is
  // needed: DEG is drawn right after GRAD and would otherwise keep its D.
  const Mode modes[] = {{1, "RAD "}, {2, "GRAD"}, {0, "DEG "}, {7, "DEG "}, {-1, "DEG "}};
  for (const Mode& m : modes) {
    calc->settings.deg_mode = static_cast<std::int16_t>(m.deg_mode);
    draw_angle_mode(screen_view(*calc));
    EXPECT_EQ(screen_text(17, 8, 4), m.shown) << m.deg_mode;
  }
}

}  // namespace
}  // namespace velmor::testing
