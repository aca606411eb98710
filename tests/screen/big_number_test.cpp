// X in block digits: placement, the point and thousands marks, the exponent, the overflow text.
#include <gtest/gtest.h>

#include "screen/big_number.h"
#include "screen/screen_view.h"
#include "screen_probe.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

class BigNumberTest : public CalcTest {
 protected:
  // The five glyph rows of the big display from column, count cells wide.
  std::vector<std::string> block(int column, int count) const {
    std::vector<std::string> rows;
    for (int r = 19; r <= 23; ++r) rows.push_back(glyphs(calc->screen, r, column, count));
    return rows;
  }
  std::string marks_row() const { return glyphs(calc->screen, 24, 1, 60); }
  bool background(int row, int column) const {
    return calc->screen.at(row, column) == calc->background_cell;
  }
};

TEST_F(BigNumberTest, TypedIntegerIsRightAlignedWithThousandsMarks) {
  draw_big_number(screen_view(*calc), " 1234567", "");
  // Seven glyphs from column 19; the last ends at column 59, column 60 is its blank.
  // The mark before "2" takes the blank columns 23-24 at the foot of "1".
  EXPECT_EQ(block(19, 6),
            (std::vector<std::string>{"  █   ", "  █   ", "  █   ", "  █   ", "  █ ▐▌"}));
  EXPECT_EQ(block(55, 6),
            (std::vector<std::string>{"▐███  ", "   █  ", "   █  ", "   █  ", "   █  "}));
  for (int r = 19; r <= 23; ++r)
    for (int c = 1; c <= 18; ++c) EXPECT_TRUE(background(r, c)) << r << "," << c;
  // Marks in the gaps before "2" (column 25) and "5" (column 43), reaching into row 24.
  EXPECT_EQ(glyphs(calc->screen, 23, 23, 2), "▐▌");
  EXPECT_EQ(glyphs(calc->screen, 23, 41, 2), "▐▌");
  std::string expected_row24;
  for (int c = 1; c <= 60; ++c) {
    if (c == 23 || c == 41)
      expected_row24 += " ";
    else if (c == 24 || c == 42)
      expected_row24 += "▌";
    else
      expected_row24 += "─";
  }
  EXPECT_EQ(marks_row(), expected_row24);
}

TEST_F(BigNumberTest, MarksFollowTheIntegerPartOnly) {
  struct Case {
    const char* text;
    std::vector<int> mark_columns;  // column of the right half of each mark, row 24
  };
  // Each glyph is 6 columns apart; a mark sits at the two columns before a glyph.
  const Case cases[] = {
      {"123456.5000", {18}},  // s = 1, marked before "4" at column 19
      {"-1234.5", {36}},      // before "2" at column 37
      {" 123", {}},           // fewer than four digits
      {"1.500e+003", {}},     // mantissa of one digit
      {"---", {}},            // no digits: nothing marked
      {"nan", {}},
  };
  for (const Case& c : cases) {
    draw_big_number(screen_view(*calc), c.text, "");
    std::vector<int> found;
    for (int col = 1; col <= 60; ++col)
      if (calc->screen.at(24, col).ch == 0xDD) found.push_back(col);
    EXPECT_EQ(found, c.mark_columns) << c.text;
    EXPECT_EQ(calc->screen.at(24, 0).ch, 0xC0) << c.text;
    EXPECT_EQ(calc->screen.at(24, 61).ch, 0xD9) << c.text;
  }
}

TEST_F(BigNumberTest, TenDigitsDoNotFitAndShowDashes) {
  draw_big_number(screen_view(*calc), " 1234567890", "");
  const std::vector<std::string> dash{"      ", "      ", " ███  ", "      ", "      "};
  EXPECT_EQ(block(43, 6), dash);
  EXPECT_EQ(block(49, 6), dash);
  EXPECT_EQ(block(55, 6), dash);
  EXPECT_TRUE(background(21, 42));
  for (int c = 1; c <= 60; ++c) EXPECT_EQ(calc->screen.at(24, c).ch, 0xC4) << c;
}

TEST_F(BigNumberTest, ExponentStartsAtColumn37AfterAtMostSixMantissaGlyphs) {
  draw_big_number(screen_view(*calc), " 123456789", "+12");
  // "1" to "6" fill columns 1-36; "7" would be at 37, where the exponent sign is.
  EXPECT_EQ(block(1, 6)[0], "  █   ");
  EXPECT_EQ(block(31, 6)[0], "▐███  ");  // "6"
  EXPECT_EQ(block(37, 6),
            (std::vector<std::string>{"      ", "  █   ", " ███  ", "  █   ", "      "}));
  EXPECT_EQ(block(43, 6)[0], "  █   ");  // "1"
  EXPECT_EQ(block(49, 6)[1], "   █  ");  // "2"
  for (int r = 19; r <= 23; ++r)
    for (int c = 55; c <= 60; ++c) EXPECT_TRUE(background(r, c)) << r << "," << c;
}

// A number begun with its exponent follows a wide X: nothing of the old digits may stay
// between the new mantissa and the exponent.
TEST_F(BigNumberTest, ExponentEntryClearsTheOldDigitsBeforeTheExponent) {
  type("123456.5");
  press(keys::Enter);
  ASSERT_EQ(block(1, 6)[0], "  █   ");   // the old X fills the area from column 1
  ASSERT_EQ(block(31, 6)[0], "▐███  ");  // its "6"
  press('e');
  EXPECT_EQ(block(1, 6)[0], "  █   ");  // the new mantissa 1
  for (int r = 19; r <= 23; ++r)
    for (int c = 7; c <= 36; ++c) EXPECT_TRUE(background(r, c)) << r << "," << c;
  EXPECT_EQ(block(37, 6)[2], " ███  ");  // the exponent's sign
}

TEST_F(BigNumberTest, PointBeforeTheFirstDigitShiftsTheMantissaWithAnExponent) {
  draw_big_number(screen_view(*calc), " .5", "-3");
  EXPECT_EQ(glyphs(calc->screen, 23, 1, 2), "▐▌");
  EXPECT_EQ(block(3, 6)[0], "▐███  ");   // "5" at column 3
  EXPECT_EQ(block(37, 6)[2], " ███  ");  // "-"
}

TEST_F(BigNumberTest, PointMarkSitsInTheGapAfterItsDigit) {
  draw_big_number(screen_view(*calc), " 1.5", "");
  // Two glyphs: "1" at 49, "5" at 55; the point mark at columns 53-54 of row 23.
  EXPECT_EQ(block(49, 12)[4], "  █ ▐▌▐███  ");
}

TEST_F(BigNumberTest, HexadecimalShowsLettersAndNoMarks) {
  calc->settings.number_format = 5;
  draw_big_number(screen_view(*calc), "fe", "");
  EXPECT_EQ(block(49, 12), (std::vector<std::string>{"▐███  ▐███  ", "▐▌    ▐▌    ", "▐██   ▐██   ",
                                                     "▐▌    ▐▌    ", "▐▌    ▐███  "}));
  draw_big_number(screen_view(*calc), "1234567", "");
  for (int c = 1; c <= 60; ++c) EXPECT_EQ(calc->screen.at(24, c).ch, 0xC4) << c;
}

TEST_F(BigNumberTest, LettersAndSignsUseTheirOwnGlyphs) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;  // the last glyph, column 55
  };
  const Case cases[] = {
      {"q", {" ███  ", "▐▌ ▐▌ ", "▐▌▄▐▌ ", " ███▌ ", "   █  "}},
      {"I", {" ▀█▀  ", "  █   ", "  █   ", "  █   ", " ▄█▄  "}},
      {"@", {"      ", " @@@  ", " @@@  ", " @@@  ", "      "}},
      {"~", {"      ", "      ", "      ", "      ", "      "}},
  };
  calc->settings.number_format = 5;
  for (const Case& c : cases) {
    draw_big_number(screen_view(*calc), c.text, "");
    EXPECT_EQ(block(55, 6), c.rows) << c.text;
  }
}

TEST_F(BigNumberTest, ShorterNumberClearsWhatTheLongerOneLeft) {
  draw_big_number(screen_view(*calc), " 1234567", "");
  draw_big_number(screen_view(*calc), " 5", "");
  for (int r = 19; r <= 23; ++r)
    for (int c = 1; c <= 54; ++c) EXPECT_TRUE(background(r, c)) << r << "," << c;
  for (int c = 1; c <= 60; ++c) EXPECT_EQ(calc->screen.at(24, c).ch, 0xC4) << c;
  EXPECT_EQ(calc->screen.attrib(), calc->main_attrib());
}

}  // namespace
}  // namespace velmor::testing
