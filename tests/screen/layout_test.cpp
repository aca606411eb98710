// The fixed screen after start-up: frames, title, key boxes, small keys, fill cells.
#include <gtest/gtest.h>

#include "screen/layout.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen_probe.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

// Checks the fixed calculator screen at given rows and columns, as readable glyphs, as raw screen
// codes or as attributes. The tests on this fixture read the screen of the calculator that
// CalcTest supplies. The tests at the end build their own, because their settings must be passed
// in before draw_screen runs.
class LayoutTest : public CalcTest {
 protected:
  std::string row_glyphs(int row, int column, int count) const {
    return glyphs(calc->screen, row, column, count);
  }
};

TEST_F(LayoutTest, FramesTitleSeparatorAndStackHeader) {
  struct Landmark {
    int row, column;
    const char* text;
  };
  const Landmark landmarks[] = {
      {0, 0, "┌"},
      {0, 61, "┐┌"},
      {0, 79, "┐"},
      {24, 0, "└"},
      {24, 61, "┘└"},
      {24, 79, "┘"},
      {12, 61, "││"},
      {0, 25, "Velmor 1.0"},
      {0, 63, "Stack X─REAL"},
      {18, 0, "├┴────┴┴────┴┴────┴┴────┴┴────┴──"},
      {18, 60, "─┤"},
      {7, 55, "│⌠x  │"},
      {8, 55, "│⌡y  │"},
  };
  for (const Landmark& l : landmarks) {
    const std::string expected = l.text;
    // Count the glyphs, not the bytes, of the expected text.
    int n = 0;
    // In UTF-8 the bytes after the first of a character have 10 as their top bits, so only first
    // bytes are counted. The two corners at (0, 61) take six bytes but count as 2.
    for (unsigned char ch : expected) n += (ch & 0xC0) != 0x80;
    EXPECT_EQ(row_glyphs(l.row, l.column, n), expected)
        << "at (" << l.row << "," << l.column << ")";
  }
  EXPECT_EQ(attrib_at(0, 25), 15);
  // The same cell as the lower half of the integral sign in the landmarks, this time as the stored
  // code.
  EXPECT_EQ(static_cast<int>(calc->screen.at(8, 56).ch), 0xF5);
}

// A key box is 6 columns wide and 5 rows high. Its top border holds the cap, and the shift, plain
// and alt labels follow on the next three rows, each with its own attribute.
TEST_F(LayoutTest, KeyBoxesShowCapAndThreeLayersInTheirAttributes) {
  // "M" is the 27th key: row 3 of keys (screen row 11), seventh box (column 37).
  EXPECT_EQ(row_glyphs(11, 37, 6), "┌──M─┐");
  EXPECT_EQ(row_glyphs(12, 37, 6), "│►R  │");
  EXPECT_EQ(row_glyphs(13, 37, 6), "│RCL │");
  EXPECT_EQ(row_glyphs(14, 37, 6), "│►P  │");
  EXPECT_EQ(row_glyphs(15, 37, 6), "└────┘");
  EXPECT_EQ(attrib_at(12, 38), 14);  // shift_attrib
  EXPECT_EQ(attrib_at(13, 38), 15);  // main_attrib
  EXPECT_EQ(attrib_at(14, 38), 7);   // alt_attrib
  EXPECT_EQ(attrib_at(11, 40), 15);  // cap
  // Two-character caps and CP437 labels elsewhere on the map.
  EXPECT_EQ(row_glyphs(11, 49, 6), "┌──!'┐");
  EXPECT_EQ(row_glyphs(3, 55, 6), "│PI π│");
  EXPECT_EQ(row_glyphs(12, 13, 6), "│ClrR│");
  EXPECT_EQ(row_glyphs(14, 7, 6), "│x↔? │");
  EXPECT_EQ(row_glyphs(13, 1, 6), "│√x  │");
  EXPECT_EQ(row_glyphs(12, 1, 6), "│x²  │");
  EXPECT_EQ(row_glyphs(13, 19, 6), "│R↓  │");
  EXPECT_EQ(row_glyphs(13, 43, 6), "│Help│");  // the "?" key, whose layers are otherwise blank
}

TEST_F(LayoutTest, FiveCharacterAltLabelsCoverTheRightBorder) {
  struct Case {
    int row, column;  // the key box's top-left corner
    const char* label;
  };
  const Case cases[] = {{1, 25, "tan-1"}, {6, 7, "sin-1"}, {6, 19, "cos-1"}, {6, 31, "hyp-1"}};
  for (const Case& c : cases) {
    // A box has room for four characters between its borders. The fifth lands on column + 5, so
    // the 1 of "tan-1" replaces the right border and has the label's attribute.
    EXPECT_EQ(row_glyphs(c.row + 3, c.column, 6), std::string("│") + c.label) << c.label;
    EXPECT_EQ(attrib_at(c.row + 3, c.column + 5), 7) << c.label;
    // The border above and below is still there.
    EXPECT_EQ(row_glyphs(c.row + 2, c.column + 5, 1), "│") << c.label;
  }
}

TEST_F(LayoutTest, SmallKeysModeIndicatorAndBlankStrip) {
  EXPECT_EQ(row_glyphs(16, 1, 30), "┌ESC─┐┌Mode┐┌Del ┐┌─<──┐┌─>──┐");
  EXPECT_EQ(row_glyphs(17, 1, 30), "│Quit││DEG ││CLX ││►Rad││►DEG│");
  EXPECT_EQ(calc->mode_indicator.row, 17);
  // Column 7 holds the border of the Mode key, so the indicator starts one cell further right,
  // where "DEG " stands.
  EXPECT_EQ(calc->mode_indicator.column, 8);
  for (int c = 37; c <= 60; ++c) {
    EXPECT_EQ(calc->screen.at(17, c).ch, 0x20) << c;
    EXPECT_EQ(attrib_at(17, c), 15) << c;
  }
}

// The label lengths matter because four characters exactly fill a box. The only longer ones
// allowed are three letters followed by "-1", and there must be exactly four of them.
TEST_F(LayoutTest, KeyTableLabelsAreFourCharactersExceptTheInverseFunctions) {
  int five = 0;
  for (const KeyBox& k : KeyMap) {
    EXPECT_TRUE(k.cap.size() == 1 || k.cap.size() == 2) << k.cap;
    EXPECT_EQ(k.shift.size(), 4u) << k.cap;
    EXPECT_EQ(k.plain.size(), 4u) << k.cap;
    if (k.alt.size() == 5) {
      ++five;
      EXPECT_EQ(k.alt.substr(3), "-1") << k.cap;
    } else {
      EXPECT_EQ(k.alt.size(), 4u) << k.cap;
    }
  }
  EXPECT_EQ(five, 4);
  for (std::size_t i = 0; i < KeyMap.size(); ++i) {
    const int r = key_box_row(static_cast<int>(i));
    const int c = key_box_column(static_cast<int>(i));
    // The cap starts three cells right of the corner: for M, whose box is at (11, 37), that is
    // column 40.
    EXPECT_EQ(bytes(calc->screen, r, c + 3, static_cast<int>(KeyMap[i].cap.size())), KeyMap[i].cap);
  }
  // Small keys have their name one cell right of the corner: ESC is in the box at column 1 and
  // starts at column 2.
  for (std::size_t i = 0; i < SmallKeys.size(); ++i)
    EXPECT_EQ(bytes(calc->screen, small_key_row(static_cast<int>(i)),
                    small_key_column(static_cast<int>(i)) + 1,
                    static_cast<int>(SmallKeys[i].name.size())),
              SmallKeys[i].name);
}

// The fixed screen names no angle mode of its own: the indicator replaces "DEG" afterwards.
TEST(LayoutModeKeyTest, ModeLabelIsDegUntilTheAngleModeIsDrawn) {
  ScriptedPlatform platform;
  Settings settings;
  // Any mode other than degrees would do; the label must differ from DEG to show that only
  // draw_angle_mode changes it.
  settings.deg_mode = 2;
  Calculator calc(platform, settings);
  draw_screen(screen_view(calc));
  // The literal is split because D and E are hexadecimal digits and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(bytes(calc.screen, 17, 7, 6),
            "\xB3"
            "DEG \xB3");
  draw_angle_mode(screen_view(calc));
  EXPECT_EQ(bytes(calc.screen, 17, 7, 6),
            "\xB3"
            "GRAD\xB3");
}

// The background shows back_char in back_attrib wherever nothing else is drawn.
TEST(LayoutBackgroundTest, BackgroundCellFollowsTheSettings) {
  struct Case {
    std::uint8_t back_char;
    std::int16_t back_attrib;
    std::uint8_t shown_attrib;
  };
  // The setting has 16 bits and a cell's attribute 8, so only the low byte is shown: 0x117 becomes
  // 0x17.
  const Case cases[] = {{177, 15, 15}, {219, 0x4E, 0x4E}, {'.', 0x117, 0x17}};
  for (const Case& c : cases) {
    ScriptedPlatform platform;
    Settings settings;
    settings.back_char = c.back_char;
    settings.back_attrib = c.back_attrib;
    Calculator calc(platform, settings);
    draw_screen(screen_view(calc));
    // Spots in both panels. Columns 33 and 36 lie in the gap between the last small key, which
    // ends at column 30, and the strip that starts at column 37.
    const int spots[][2] = {{20, 30}, {23, 1}, {19, 60}, {16, 33}, {17, 36}, {5, 70}, {23, 78}};
    for (const auto& s : spots) {
      EXPECT_EQ(calc.screen.at(s[0], s[1]).ch, c.back_char) << s[0] << "," << s[1];
      EXPECT_EQ(calc.screen.at(s[0], s[1]).attrib, c.shown_attrib) << s[0] << "," << s[1];
    }
  }
}

}  // namespace
}  // namespace velmor::testing
