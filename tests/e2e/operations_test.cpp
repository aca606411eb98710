// Operations seen through the terminal: the format menu, complex entry, a shell command,
// the sine in degrees and the statistics window.
#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// With the clock off nothing on the screen changes by itself, which the two tests that compare
// whole snapshots depend on.
const std::string NoClock = "want_clock 0\n";
// Where the description of the last operation is written.
const CellRect DescriptionLine{17, 46, 17, 60};

using OperationsTest = CalculatorTest;

// Polls the cell until its background equals the expected palette entry, so a slow redraw is not
// taken for a failure. With `on` false the cell has to be menu blue; merely not being grey is not
// enough.
testing::AssertionResult highlighted(TerminalSession& term, int row, int col, bool on) {
  // The highlight bar is black on light grey; the menu itself white on blue.
  const CellColour grey = term.palette_colour(7);
  const CellColour blue = term.palette_colour(4);
  const bool ok = term.wait_until([&] {
    const CellInfo cell = term.cell(row, col);
    const CellColour& want = on ? grey : blue;
    // A default background is refused before its colour values are compared, so it cannot pass by
    // having the same red, green and blue.
    return !cell.bg.is_default && cell.bg.red == want.red && cell.bg.green == want.green &&
           cell.bg.blue == want.blue;
  });
  if (ok) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(" << row << ", " << col << ") is " << (on ? "not " : "") << "highlighted\n"
         << term.dump_screen();
}

// The menu's frame starts at row 3, so its entries start at row 4 with the bar on the first. Two
// Downs reach row 6, the third entry, which is saved as number_format 3.
TEST_F(OperationsTest, FormatMenuChoosesScientificWithThreePlaces) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("F");
  ASSERT_TRUE(term->expect_screen(FormatMenuBlock, 3, 20));
  term->type(keys::Down);
  EXPECT_TRUE(highlighted(*term, 5, 21, true));
  term->type(keys::Down);
  EXPECT_TRUE(highlighted(*term, 6, 21, true));
  // The row left behind has to turn blue again, which shows that the bar moved and did not just
  // grow.
  EXPECT_TRUE(highlighted(*term, 5, 21, false));
  term->type(keys::Enter);
  ASSERT_TRUE(term->wait_for_text(11, 19, "How many decimal places (0-20)?"));
  term->type("3");
  EXPECT_TRUE(term->wait_for_text(13, 19, "3"));  // the answer is echoed in the box
  term->type(keys::Enter);
  // The two trailing blanks fill the 15-column field, so remains of a longer description would
  // fail the match.
  EXPECT_TRUE(term->wait_for_text(17, 46, "Number format  "));
  EXPECT_TRUE(stack_line_shows(0, "0.000e+000"));

  // 1500 is 1.500 times ten to the third, shown with three places and a three-digit exponent.
  // Enter copies X, so both lines show it.
  term->type("1500" + keys::Enter);
  EXPECT_TRUE(stack_line_shows(0, "1.500e+003"));
  EXPECT_TRUE(stack_line_shows(1, "1.500e+003"));
  ASSERT_TRUE(quit());
  // The file is read only after quitting, because the settings are written at the end; a missing
  // file counts as empty text.
  const auto lines = settings_lines(folder.read("VELMOR.INI").value_or(""));
  // Stops the test here if the count is wrong, as the lines below index into the list.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[1], "number_format 3");
  EXPECT_EQ(lines[2], "signif 3");
}

TEST_F(OperationsTest, ThePlacesPromptSaysItsRangeAndAnAnswerWithoutDigitsKeepsThePlaces) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("1.5" + keys::Enter + "F");
  ASSERT_TRUE(term->expect_screen(FormatMenuBlock, 3, 20));
  term->type(keys::Enter);  // fixed point
  ASSERT_TRUE(term->wait_for_text(11, 19, "How many decimal places (0-20)?"));
  term->type("abc" + keys::Enter);
  EXPECT_TRUE(term->wait_for_text(17, 46, "Number format  "));
  EXPECT_TRUE(stack_line_shows(0, "1.5000"));  // the four places of before
  ASSERT_TRUE(quit());
}

TEST_F(OperationsTest, ImaginaryPartEnteredWithAltRMarksX) {
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  term->type(keys::alt('r'));
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─IMAG"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Imaginary mode "));
  term->type("5");
  // A number still being typed shows as typed, not as 5.0000.
  EXPECT_TRUE(stack_line_shows(0, " 5"));
  term->type(keys::alt('r'));
  EXPECT_TRUE(term->wait_for_text(0, 63, "Stack X─REAL"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Real mode      "));
  // X is (0, 5): the real part shows, with the mark for a non-zero imaginary part.
  EXPECT_TRUE(term->wait_for_text(23, 63, "0" + repeated(Shade, 14) + "c"));
  EXPECT_TRUE(stack_line_shows(1, ""));  // the 5 replaced X's imaginary part: no lift
}

TEST_F(OperationsTest, ShellCommandRunsAndTheScreenComesBack) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("1" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "1.0000"));
  ASSERT_TRUE(stack_line_shows(1, "1.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  // Taken once output has settled, so that no half-drawn screen becomes the reference for the
  // comparison after the command.
  const ScreenSnapshot before = term->snapshot();

  term->type("D");
  ASSERT_TRUE(term->wait_for_text(11, 19, "Enter DOS command:"));
  term->type("echo hello" + keys::Enter);
  int hello_row = -1;
  EXPECT_TRUE(term->wait_until([&] {
    for (int r = 0; r < term->rows(); ++r)
      if (term->row_text(r).rfind("hello", 0) == 0) hello_row = r;
    // The text must start at column 0, so the "echo hello" typed into the box at column 19 does
    // not count as the command's output.
    return hello_row >= 0;
  })) << term->dump_screen();
  ASSERT_TRUE(term->wait_for_text_anywhere("Press a key..."));
  EXPECT_LT(hello_row, term->find_text("Press a key...")->first);
  // The cursor shows while the command has the screen and is hidden again once the calculator
  // redraws.
  EXPECT_TRUE(term->cursor_visible());

  term->type(" ");
  EXPECT_TRUE(term->wait_for_snapshot(before, {DescriptionLine}));
  EXPECT_TRUE(term->wait_for_text(17, 46, "DOS command:   "));
  EXPECT_FALSE(term->cursor_visible());
  ASSERT_TRUE(quit());
}

TEST_F(OperationsTest, SineOfThirtyDegrees) {
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->wait_for_text(17, 8, "DEG "));
  // In radians the sine of 30 would be about -0.9880, so 0.5000 also proves the degree mode
  // checked above.
  term->type("30s");
  EXPECT_TRUE(stack_line_shows(0, "0.5000"));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Sine           "));
}

TEST_F(OperationsTest, StatisticsWindowShowsResultsAndGivesTheScreenBack) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  // Enter leaves 1 twice above the initial 0, and the typed 2 replaces the upper copy.
  term->type("1" + keys::Enter + "2");  // x = 2, 1, 0 on stack X
  ASSERT_TRUE(stack_line_shows(0, " 2"));
  term->type("a");
  ASSERT_TRUE(term->wait_for_text(0, 63, "Stack Y"));
  term->type("2" + keys::Enter + "4");  // y = 4, 2, 0 on stack Y
  ASSERT_TRUE(stack_line_shows(0, " 4"));
  term->type("q");  // a key without an operation stores the typed 4
  ASSERT_TRUE(stack_line_shows(0, "4.0000"));
  ASSERT_TRUE(stack_line_shows(1, "2.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  term->type("S");
  // The points are (2, 4), (1, 2) and (0, 0), on the line y = 2x. For x, 3 * 5 - 3² = 6, so S.D.
  // is sqrt(6 / (3 * 2)) = 1, with n - 1 as divisor, and SEM is 1 / sqrt(3) = 0.5774. The slope is
  // 12 / 6 = 2 and r is 12 / sqrt(6 * 24) = 1.
  EXPECT_TRUE(term->expect_screen(R"(
┌────Statistics Results───────┐|
│n      = 3.0000              │|
│Sum x  = 3.0000              │|
│Sum y  = 6.0000              │|
│Sum x² = 5.0000              │|
│Sum y² = 20.0000             │|
│Sum xy = 10.0000             │|
│Mean x = 1.0000              │|
│Mean y = 2.0000              │|
│S.D. x = 1.0000              │|
│S.D. y = 2.0000              │|
│SEM x  = 0.5774              │|
│SEM y  = 1.1547              │|
│Coef.corr r=1.0000           │|
│nΣx²-(Σx)² =6.0000           │|
│nΣy²-(Σy)² =24.0000          │|
│nΣxy-ΣxΣy  =12.0000          │|
│Slope      =2.0000           │|
│Intercept  =0                │|
└─────────────────────────────┘|
)",
                                  3, 20));
  term->type(keys::Escape);
  // The description cells are left out of the comparison because they now name the statistics,
  // which the next check covers.
  EXPECT_TRUE(term->wait_for_snapshot(before, {DescriptionLine}));
  EXPECT_TRUE(term->wait_for_text(17, 46, "Statistics     "));
}

}  // namespace
}  // namespace velmor
