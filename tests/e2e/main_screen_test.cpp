// The calculator's screen in a real terminal: the start screen, typing, the clock, colours, sizes.
#include <regex>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// The clock changes every second, so tests that compare fixed text or colours in its place turn it
// off.
const std::string NoClock = "want_clock 0\n";

// The PC colour order (blue before red) as the terminal palette numbers it.
int palette_index(int pc_colour) {
  // The low three bits pick the colour and bit 8, the bright one, is carried over. For example 1
  // (blue) becomes 4, and 14 becomes order[6] + 8 = 11, bright yellow.
  static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return order[pc_colour & 7] + (pc_colour & 8);
}

// The attribute is a PC text byte: the foreground in the low four bits, the background above them.
// For example 30 is 14 on 1, which is palette 11 on 4. The cell is read once without waiting, so
// the caller must first wait until it is drawn.
testing::AssertionResult has_attribute(TerminalSession& term, int row, int col, int attribute) {
  const CellInfo cell = term.cell(row, col);
  const CellColour fg = term.palette_colour(palette_index(attribute & 15));
  const CellColour bg = term.palette_colour(palette_index(attribute >> 4));
  // A cell left in the terminal's default colour never matches, even if its red, green and blue
  // happen to be equal: the program has to set the colour itself.
  auto same = [](const CellColour& a, const CellColour& b) {
    return !a.is_default && a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  if (same(cell.fg, fg) && same(cell.bg, bg)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(" << row << ", " << col << ") '" << cell.glyph << "' has fg "
         << (cell.fg.is_default ? "default " : "") << "rgb(" << int{cell.fg.red} << ","
         << int{cell.fg.green} << "," << int{cell.fg.blue} << ") bg "
         << (cell.bg.is_default ? "default " : "") << "rgb(" << int{cell.bg.red} << ","
         << int{cell.bg.green} << "," << int{cell.bg.blue} << "), expected attribute " << attribute
         << " (palette " << palette_index(attribute & 15) << " on " << palette_index(attribute >> 4)
         << ")";
}

using MainScreenTest = CalculatorTest;

TEST_F(MainScreenTest, StartsWithTheWholeScreenDrawn) {
  launch(25, 80, &NoClock);
  // Compared from the top left corner, all 25 rows. The bar that closes each line stands after
  // column 80 and is not part of the screen. The stack is empty but for the 0 in X, at row 23,
  // column 63.
  EXPECT_TRUE(term->expect_screen(R"(
┌────────────────────────Velmor 1.0──────────────────────────┐┌Stack X─REAL────┐|
│┌──Q─┐┌──W─┐┌──E─┐┌──R─┐┌──T─┐┌──Y─┐┌──U─┐┌──I─┐┌──O─┐┌──P─┐││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││    ││y^x ││e^x ││RND ││    ││MATX││    ││(i) ││    ││Perm│││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││    ││    ││EEX ││RAN#││tan ││CHS ││DEG ││RAD ││GRD ││PI π│││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││    ││    ││10^x││ReIm││tan-1│ABS ││    ││    ││    ││    │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│┌──A─┐┌──S─┐┌──D─┐┌──F─┐┌──G─┐┌──H─┐┌──J─┐┌──K─┐┌──L─┐┌──;─┐││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││    ││STAT││DOS ││Form││    ││    ││    ││    ││ln  ││⌠x  │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││Stac││sin ││%dif││cos ││    ││hyp ││    ││    ││CHS ││⌡y  │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││Abou││sin-1│    ││cos-1│    ││hyp-1│    ││    ││log ││    │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│┌──Z─┐┌──X─┐┌──C─┐┌──V─┐┌──B─┐┌──N─┐┌──M─┐┌──?─┐┌──!'┐┌──%:┐││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││x²  ││CLX ││ClrR││    ││Pref││    ││►R  ││    ││Fact││%   │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││√x  ││1/x ││Comb││R↓  ││LSTx││STO ││RCL ││Help││    ││    │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││    ││x↔? ││x↔y ││R↑  ││    ││    ││►P  ││    ││►HMS││►H  │││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘└────┘││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│┌ESC─┐┌Mode┐┌Del ┐┌─<──┐┌─>──┐▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
││Quit││DEG ││CLX ││►Rad││►DEG│▒▒▒▒▒▒                        ││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
├┴────┴┴────┴┴────┴┴────┴┴────┴──────────────────────────────┤│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒││0▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
└────────────────────────────────────────────────────────────┘└────────────────┘|
)",
                                  0, 0));
  EXPECT_TRUE(term->alt_screen());
  EXPECT_FALSE(term->cursor_visible());
}

TEST_F(MainScreenTest, TypedDigitsShowOnTheXLineAndEnterCopiesThemIntoY) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("123");
  // While typing, the X line shows the entry text with its sign place, and the lifted 0 sits in Y.
  EXPECT_TRUE(stack_line_shows(0, " 123"));
  EXPECT_TRUE(stack_line_shows(1, "0"));
  term->type(keys::Enter);
  // Checks the eight rows from 17 to the bottom. Enter turns the entry text into a number with
  // four places, so 123.0000 stands in X and Y and in the big digits, and the 0 has moved up into
  // Z.
  EXPECT_TRUE(term->expect_screen(R"(
││Quit││DEG ││CLX ││►Rad││►DEG│▒▒▒▒▒▒         New number     ││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
├┴────┴┴────┴┴────┴┴────┴┴────┴──────────────────────────────┤│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒  █   ▐███  ▐███  ▐███  ▐███  ▐███  ▐███  ││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒  █      █     █  ▐▌ █  ▐▌ █  ▐▌ █  ▐▌ █  ││▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒  █   ▐███   ███  ▐▌ █  ▐▌ █  ▐▌ █  ▐▌ █  ││0▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒  █   ▐▌       █  ▐▌ █  ▐▌ █  ▐▌ █  ▐▌ █  ││123.0000▒▒▒▒▒▒▒▒│|
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒  █   ▐███  ▐███▐▌▐███  ▐███  ▐███  ▐███  ││123.0000▒▒▒▒▒▒▒▒│|
└────────────────────────────────────────────────────────────┘└────────────────┘|
)",
                                  17, 0));
}

TEST_F(MainScreenTest, ClockShowsTheDateAndTimeAndMovesOn) {
  launch();
  // The date and time always take 24 columns, the width read below, because a day under 10 is
  // padded with a space. The seconds may go past 59 to allow for a leap second.
  const std::regex clock_form(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  std::string first;
  // The lambda stores each text it reads, so once the wait succeeds first holds the reading that
  // matched.
  ASSERT_TRUE(term->wait_until([&] {
    first = term->text(16, 37, 24);
    return std::regex_match(first, clock_form);
  })) << term->dump_screen();
  EXPECT_TRUE(term->wait_until(
      [&] {
        const std::string now = term->text(16, 37, 24);
        // Both conditions are needed: a field caught half drawn also differs from the first
        // reading, but it does not have the form of a clock.
        return now != first && std::regex_match(now, clock_form);
      },
      Millis{3000}))
      << "the clock stayed at \"" << first << "\"\n"
      << term->dump_screen();
}

TEST_F(MainScreenTest, CellsTakeTheirColoursFromTheSettings) {
  // The glyph shows that the right thing is drawn at the place; the attribute is the PC colour
  // byte expected there.
  struct Cell {
    int row, col;
    const char* glyph;
    int attribute;
  };
  // The attributes are written in the file as plain decimal numbers. For example stack_max_attrib
  // 74 is 4 * 16 + 10, so the X entry must show foreground 10 on background 4, which the palette
  // numbers as 10 on 1.
  const struct {
    const char* name;
    std::string settings;
    std::vector<Cell> cells;
  } cases[] = {
      {"defaults",
       NoClock,
       {{0, 0, "┌", 15},      // frame, main
        {0, 25, "V", 15},     // title
        {2, 8, "y", 14},      // Shift label of W
        {3, 14, "E", 15},     // plain label of E
        {4, 14, "1", 7},      // Alt label of E
        {19, 1, "▒", 15},     // background under the big digits
        {16, 40, "▒", 15},    // background where the clock would be
        {1, 63, "▒", 15},     // empty stack line
        {23, 63, "0", 15}}},  // X, the top entry
      {"colours from the file",
       NoClock +
           "back_attrib 30\nshift_attrib 3\nalt_attrib 37\nstack_max_attrib 74\nmain_attrib 23\n",
       {{0, 0, "┌", 23},
        {2, 8, "y", 3},
        {4, 14, "1", 37},
        {19, 1, "▒", 30},
        {1, 63, "▒", 30},
        {23, 63, "0", 74}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are read from the working folder, so each case gets a folder and a session of
    // its own.
    TempFolder own;
    own.write("VELMOR.INI", c.settings);
    TerminalOptions o = options();
    o.working_dir = own.path();
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    for (const auto& cell : c.cells) {
      // Waiting for the glyph comes first, as the colour check that follows looks at the cell only
      // once.
      EXPECT_TRUE(session.wait_for_text(cell.row, cell.col, cell.glyph));
      EXPECT_TRUE(has_attribute(session, cell.row, cell.col, cell.attribute));
    }
  }
}

TEST_F(MainScreenTest, LargerTerminalShowsTheScreenCentred) {
  launch(40, 100, &NoClock);
  // (40 - 25) / 2 = 7 rows and (100 - 80) / 2 = 10 columns, rounded down.
  const std::string first_row =
      R"(┌────────────────────────Velmor 1.0──────────────────────────┐┌Stack X─REAL────┐)";
  const std::string last_row =
      R"(└────────────────────────────────────────────────────────────┘└────────────────┘)";
  EXPECT_TRUE(term->wait_for_text(7, 10, first_row));
  EXPECT_TRUE(term->wait_for_text(31, 10, last_row));
  // X's line moves with the rest: row 23 + 7 = 30 and column 63 + 10 = 73.
  EXPECT_TRUE(term->wait_for_text(30, 73, stack_field("0")));
  const std::string blank(100, ' ');
  // The first and last rows of both margins: 0 to 6 above the screen and 32 to 39 below it. The
  // odd row left over by the rounding goes to the bottom, which has eight rows against seven.
  for (const int row : {0, 6, 32, 39}) EXPECT_EQ(term->row_text(row), blank) << term->dump_screen();
  // The side margins are ten columns each, 0 to 9 on the left and 90 to 99 on the right; one row
  // is sampled for each.
  EXPECT_EQ(term->text(7, 0, 10), std::string(10, ' '));
  EXPECT_EQ(term->text(20, 90, 10), std::string(10, ' '));
}

TEST_F(MainScreenTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  launch(20, 60, &NoClock);
  // Counts the rows that hold anything but spaces. Exactly one may, and it must name the size
  // needed, so leftovers of the full screen fail the check as well as a missing notice.
  auto shows_only_the_notice = [&] {
    int written = 0;
    for (int r = 0; r < term->rows(); ++r)
      written += term->row_text(r).find_first_not_of(' ') != std::string::npos;
    return written == 1 && term->find_text("80 x 24").has_value() &&
           !term->find_text("Stack X").has_value();
  };
  EXPECT_TRUE(term->wait_until(shows_only_the_notice)) << term->dump_screen();

  // The program is not started again: it has to notice the new size by itself and draw the full
  // screen in place of the notice.
  term->resize(25, 80);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(stack_line_shows(0, "0"));
  term->type("42" + keys::Enter);
  EXPECT_TRUE(stack_line_shows(0, "42.0000"));

  // Shrinking and growing again loses nothing.
  term->resize(20, 60);
  // Waits for the notice before growing again, so that the program has really handled the small
  // size and the two changes cannot pass as one.
  EXPECT_TRUE(term->wait_until(shows_only_the_notice)) << term->dump_screen();
  term->resize(25, 80);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(stack_line_shows(0, "42.0000"));
  // Y is checked too, since Enter had copied 42 into it: the whole stack has to survive, not only
  // X.
  EXPECT_TRUE(stack_line_shows(1, "42.0000"));
  // The key caps must come back as well, which shows that the left part of the screen is redrawn
  // along with the stack.
  EXPECT_TRUE(term->wait_for_text(1, 1, "┌──Q─┐┌──W─┐"));
}

}  // namespace
}  // namespace velmor
