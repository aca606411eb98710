// The text screen model: cursor writes with control codes, wrapping, scrolling, fills, frames,
// save and restore, clearing and clipping.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

// Drives a 25 by 80 grid of character cells through its public calls and reads the result back
// cell by cell. Text goes in at the cursor in the current attribute, while cell writes, fills,
// frames and scrolls take their own place and attribute, so the tests check both the cells meant
// to change and their neighbours. A test starts from a new TextScreen, so the order of the tests
// does not matter. This helper joins the characters of a run of cells for one comparison; it drops
// the attributes, so tests of colour compare whole Cells from at().
std::string row_text(const TextScreen& s, int row, int column, int n) {
  std::string text;
  for (int c = column; c < column + n; ++c) text += static_cast<char>(s.at(row, c).ch);
  return text;
}

TEST(TextScreen, StartsBlankGreyOnBlackWithVisibleCursorAtHome) {
  TextScreen s;
  // ASSERT leaves the test at the first wrong cell; EXPECT could report up to 2000 of them.
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c) ASSERT_EQ(s.at(r, c), (Cell{0x20, 0x07}));
  EXPECT_EQ(s.cursor_row(), 0);
  EXPECT_EQ(s.cursor_column(), 0);
  EXPECT_TRUE(s.cursor_visible());
}

TEST(TextScreen, ControlCodesMoveTheCursorWithoutDrawing) {
  struct Case {
    const char* name;
    int start_column;
    std::string text;
    int row, column;    // where the cursor ends
    std::string drawn;  // the first cells of the row written on, afterwards
  };
  // In "ab\bZ" the b ends at column 1, the backspace returns there from column 2, and Z replaces
  // it. A tab from column 75 would reach 80, which is off the row, so it stops at 79.
  const Case cases[] = {
      {"backspace steps back", 3, "\b", 5, 2, "...."},
      {"backspace stops at column 0", 0, "\b\b", 5, 0, "...."},
      {"backspace then overwrite", 0, "ab\bZ", 5, 2, "aZ.."},
      {"tab to the next multiple of 8", 3, "\t", 5, 8, "...."},
      {"tab from a multiple of 8", 8, "\t", 5, 16, "...."},
      {"tab stops at the last column", 75, "\t", 5, 79, "...."},
      {"line feed", 6, "\n", 6, 0, "...."},
      {"vertical tab", 6, "\v", 6, 0, "...."},
      {"form feed", 6, "\f", 6, 0, "...."},
      {"carriage return", 6, "\r", 5, 0, "...."},
      {"delete is ignored", 0,
       "a\x7f"
       "b",
       5, 2, "ab.."},
  };
  for (const Case& c : cases) {
    TextScreen s;
    // Dots rather than blanks, so that a control code which wrote a space would show up in the
    // drawn text.
    s.fill(Rect{0, 0, 24, 79}, Cell{'.', 0x07});
    s.move_cursor(5, c.start_column);
    s.write_string(c.text);
    EXPECT_EQ(s.cursor_row(), c.row) << c.name;
    EXPECT_EQ(s.cursor_column(), c.column) << c.name;
    EXPECT_EQ(row_text(s, 5, 0, 4), c.drawn) << c.name;
  }
}

TEST(TextScreen, WritesInTheCurrentAttributeAndDrawsOtherCodesAsGlyphs) {
  TextScreen s;
  s.set_attrib(0x1E);
  // The length is given because the text holds a zero byte, which would otherwise end it after two
  // characters.
  s.write_string_at(2, 10, std::string("\x01\xdb\x00z", 4));
  EXPECT_EQ(s.at(2, 10), (Cell{0x01, 0x1E}));
  // 0xDB is negative where char is signed; the cell must still hold it as the unsigned byte.
  EXPECT_EQ(s.at(2, 11), (Cell{0xDB, 0x1E}));
  EXPECT_EQ(s.at(2, 12), (Cell{0x00, 0x1E}));
  EXPECT_EQ(s.at(2, 13), (Cell{'z', 0x1E}));
  EXPECT_EQ(s.cursor_column(), 14);
}

TEST(TextScreen, WrapsPastTheLastColumnAndScrollsPastTheLastRow) {
  TextScreen s;
  // A and B mark rows 0 and 1: after a scroll by one line B stands on row 0 and A is gone.
  s.write_cell(0, 0, 'A', 0x07);
  s.write_cell(1, 0, 'B', 0x07);
  // x and y take columns 78 and 79, z goes on to column 0 of row 4, and the cursor ends just after
  // it.
  s.write_string_at(3, 78, "xyz");
  EXPECT_EQ(row_text(s, 3, 78, 2), "xy");
  EXPECT_EQ(s.at(4, 0).ch, 'z');
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_column(), 1);

  s.set_attrib(0x4F);
  // X takes the very last cell, so Y needs a row 25. The screen moves up one line instead: X ends
  // on row 23 and Y starts the new row 24.
  s.write_string_at(24, 79, "XY");
  EXPECT_EQ(s.at(0, 0).ch, 'B');  // the top row scrolled away
  EXPECT_EQ(s.at(23, 79).ch, 'X');
  EXPECT_EQ(s.at(24, 0), (Cell{'Y', 0x4F}));
  EXPECT_EQ(s.at(24, 1), (Cell{0x20, 0x4F}));  // the new row is blank in the current attribute
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_column(), 1);

  // A line feed on the last row scrolls too, which lifts the Y to row 23 while the cursor stays on
  // row 24.
  s.write_string_at(24, 5, "\n");
  EXPECT_EQ(s.at(23, 0).ch, 'Y');
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST(TextScreen, WriteCellDoesNotMoveTheCursorAndClipsOutsideCells) {
  TextScreen s;
  s.move_cursor(7, 7);
  s.write_cell(3, 4, 'q', 0x70);
  EXPECT_EQ(s.at(3, 4), (Cell{'q', 0x70}));
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_column(), 7);
  const TextScreen blank;
  // One step past each of the four edges, then a point far outside both ranges.
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {25, 0}, {0, 80}, {100, 100}};
  for (auto [r, c] : outside) s.write_cell(r, c, 'q', 0x70);
  // Counting over the whole screen also catches a clipped write that lands elsewhere, such as
  // column 80 of row 0 turning up as column 0 of row 1. The one change allowed is the q at row 3,
  // column 4.
  int changed = 0;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c) changed += s.at(r, c) != blank.at(r, c);
  EXPECT_EQ(changed, 1);
}

TEST(TextScreen, MoveCursorKeepsTheCursorOnTheScreen) {
  TextScreen s;
  // Row and column are clamped separately, each to its nearer edge: -3 becomes 0 and 200 becomes
  // 79.
  s.move_cursor(-3, 200);
  EXPECT_EQ(s.cursor_row(), 0);
  EXPECT_EQ(s.cursor_column(), 79);
  s.move_cursor(40, -1);
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_column(), 0);
}

TEST(TextScreen, FillCoversTheInclusiveRectangleClippedAndSkipsEmptyOnes) {
  TextScreen s;
  // A Rect gives top, left, bottom, right, and both ends count: rows 2 to 4 and columns 3 to 6,
  // twelve cells.
  s.fill(Rect{2, 3, 4, 6}, Cell{0xB1, 0x1F});
  EXPECT_EQ(s.at(2, 3), (Cell{0xB1, 0x1F}));
  EXPECT_EQ(s.at(4, 6), (Cell{0xB1, 0x1F}));
  EXPECT_EQ(s.at(1, 3).ch, 0x20);
  EXPECT_EQ(s.at(5, 6).ch, 0x20);
  EXPECT_EQ(s.at(2, 7).ch, 0x20);
  EXPECT_EQ(s.at(2, 2).ch, 0x20);

  // Saving the full screen serves as a snapshot, so the two empty fills are shown to change
  // neither characters nor attributes anywhere.
  const auto before = s.save(Rect{0, 0, 24, 79});
  s.fill(Rect{10, 10, 9, 20}, Cell{'#', 0x70});  // bottom above top
  s.fill(Rect{10, 10, 20, 9}, Cell{'#', 0x70});  // right left of left
  EXPECT_EQ(s.save(Rect{0, 0, 24, 79}), before);

  // Only rows 0 and 1 and columns 78 and 79 of this rectangle are on the screen, so four cells are
  // filled.
  s.fill(Rect{-5, 78, 1, 200}, Cell{'#', 0x70});
  EXPECT_EQ(s.at(0, 78).ch, '#');
  EXPECT_EQ(s.at(1, 79).ch, '#');
  EXPECT_EQ(s.at(2, 79).ch, 0x20);
}

TEST(TextScreen, FrameDrawsCornersAndSidesInTheGivenAttribute) {
  TextScreen s;
  s.set_attrib(0x07);
  // The frame's attribute differs from the current one, so a side drawn in the wrong one would
  // fail, and so would a frame that left its own attribute set.
  s.frame(Rect{1, 2, 4, 7}, 0x3B);
  EXPECT_EQ(s.at(1, 2), (Cell{0xDA, 0x3B}));
  EXPECT_EQ(s.at(1, 7), (Cell{0xBF, 0x3B}));
  EXPECT_EQ(s.at(4, 2), (Cell{0xC0, 0x3B}));
  EXPECT_EQ(s.at(4, 7), (Cell{0xD9, 0x3B}));
  for (int c = 3; c <= 6; ++c) {
    EXPECT_EQ(s.at(1, c), (Cell{0xC4, 0x3B})) << c;
    EXPECT_EQ(s.at(4, c), (Cell{0xC4, 0x3B})) << c;
  }
  for (int r = 2; r <= 3; ++r) {
    EXPECT_EQ(s.at(r, 2), (Cell{0xB3, 0x3B})) << r;
    EXPECT_EQ(s.at(r, 7), (Cell{0xB3, 0x3B})) << r;
    EXPECT_EQ(s.at(r, 4).ch, 0x20) << r;  // the inside is left alone
  }
  EXPECT_EQ(s.attrib(), 0x07);
}

TEST(TextScreen, SaveGivesTwoBytesACellAndRestorePutsThemBack) {
  TextScreen s;
  s.write_cell(3, 4, 'a', 0x12);
  s.write_cell(3, 5, 'b', 0x34);
  s.write_cell(4, 4, 'c', 0x56);
  s.write_cell(4, 5, 'd', 0x78);
  const Rect area{3, 4, 4, 5};
  const std::vector<std::uint8_t> saved = s.save(area);
  // The order is row by row, left to right, the character before its attribute. Eight different
  // values make any swap show.
  EXPECT_EQ(saved, (std::vector<std::uint8_t>{'a', 0x12, 'b', 0x34, 'c', 0x56, 'd', 0x78}));

  s.fill(Rect{0, 0, 24, 79}, Cell{'.', 0x07});
  s.restore(area, saved);
  EXPECT_EQ(s.at(3, 4), (Cell{'a', 0x12}));
  EXPECT_EQ(s.at(4, 5), (Cell{'d', 0x78}));
  EXPECT_EQ(s.at(3, 6).ch, '.');
  EXPECT_EQ(s.at(5, 4).ch, '.');
}

TEST(TextScreen, RestoreOfAShortBufferGivesBackTheWholeCellsItHolds) {
  TextScreen s;
  s.fill(Rect{0, 0, 24, 79}, Cell{'.', 0x07});
  // Three cells and half of a fourth, for an area of two rows of two.
  s.restore(Rect{3, 78, 4, 79}, {'a', 1, 'b', 2, 'c', 3, 'd'});
  EXPECT_EQ(s.at(3, 78), (Cell{'a', 1}));
  EXPECT_EQ(s.at(3, 79), (Cell{'b', 2}));
  EXPECT_EQ(s.at(4, 78), (Cell{'c', 3}));
  // The lone 'd' has no attribute byte with it, so its cell keeps the dot.
  EXPECT_EQ(s.at(4, 79).ch, '.');
  EXPECT_EQ(s.at(5, 78).ch, '.');
}

TEST(TextScreen, WriteCellsPutsEveryByteAsItsGlyphAndDropsWhatFallsOutside) {
  TextScreen s;
  const std::vector<Cell> cells{{0x07, 1}, {0x09, 2}, {'\n', 3}};
  s.write_cells(2, 78, cells);
  EXPECT_EQ(s.at(2, 78), (Cell{0x07, 1}));
  EXPECT_EQ(s.at(2, 79), (Cell{0x09, 2}));
  EXPECT_EQ(s.at(3, 0), Cell{});  // nothing wraps
  // The first cell falls off the left edge and the others keep their places, so the second one
  // lands in column 0.
  s.write_cells(4, -1, cells);
  EXPECT_EQ(s.at(4, 0), (Cell{0x09, 2}));
  EXPECT_EQ(s.at(4, 1), (Cell{'\n', 3}));
  EXPECT_EQ(s.at(3, 79), Cell{});  // nor back to the row above
  s.write_cells(25, 0, cells);     // below the screen: nothing
  s.write_cells(-1, 0, cells);
  EXPECT_EQ(s.at(0, 0), Cell{});
}

TEST(TextScreen, ScrollUpAndDownMoveOneLineAndBlankTheFreedOne) {
  TextScreen s;
  for (int r = 0; r < 5; ++r) s.write_string_at(r, 0, std::string(10, static_cast<char>('A' + r)));
  // Only rows 1 to 3 of columns 2 to 5 move: row 1 takes the C cells, row 2 the D cells, and row 3
  // is blanked in the attribute passed.
  s.scroll_up(Rect{1, 2, 3, 5}, 0x5A);
  EXPECT_EQ(row_text(s, 0, 0, 10), "AAAAAAAAAA");
  EXPECT_EQ(row_text(s, 1, 0, 10), "BBCCCCBBBB");
  EXPECT_EQ(row_text(s, 2, 0, 10), "CCDDDDCCCC");
  EXPECT_EQ(row_text(s, 3, 0, 10), "DD    DDDD");
  EXPECT_EQ(s.at(3, 2), (Cell{0x20, 0x5A}));
  EXPECT_EQ(row_text(s, 4, 0, 10), "EEEEEEEEEE");

  // Scrolling the same area down pushes out the blank row 3 and puts the C and D cells back on
  // their own rows, so rows 2 and 3 read as at the start.
  s.scroll_down(Rect{1, 2, 3, 5}, 0x2C);
  EXPECT_EQ(row_text(s, 1, 0, 10), "BB    BBBB");
  EXPECT_EQ(s.at(1, 5), (Cell{0x20, 0x2C}));
  EXPECT_EQ(row_text(s, 2, 0, 10), "CCCCCCCCCC");
  EXPECT_EQ(row_text(s, 3, 0, 10), "DDDDDDDDDD");
}

TEST(TextScreen, ClearToEndBlanksFromTheCursorInTheCurrentAttribute) {
  TextScreen s;
  s.fill(Rect{0, 0, 24, 79}, Cell{'#', 0x07});
  s.set_attrib(0x1F);
  s.move_cursor(10, 40);
  // The cursor's row is cleared from column 40 on, the rows below it in full.
  s.clear_to_end();
  EXPECT_EQ(s.at(10, 39).ch, '#');
  EXPECT_EQ(s.at(10, 40), (Cell{0x20, 0x1F}));
  EXPECT_EQ(s.at(11, 0), (Cell{0x20, 0x1F}));
  EXPECT_EQ(s.at(24, 79), (Cell{0x20, 0x1F}));
  EXPECT_EQ(s.at(9, 79).ch, '#');
}

TEST(TextScreen, CursorHideAndShowNest) {
  TextScreen s;
  s.hide_cursor();
  s.hide_cursor();
  // Two hides need two shows, so the cursor is still hidden after this one.
  s.show_cursor();
  EXPECT_FALSE(s.cursor_visible());
  s.show_cursor();
  EXPECT_TRUE(s.cursor_visible());
}

TEST(TextScreen, EveryChangeBumpsTheGeneration) {
  TextScreen s;
  std::uint64_t last = s.generation();
  // Compares with the count seen at the last call and then remembers the new one, so each check
  // covers only the step just before it.
  auto changed = [&] {
    const bool bumped = s.generation() != last;
    last = s.generation();
    return bumped;
  };
  s.write_cell(0, 0, 'x', 0x07);
  EXPECT_TRUE(changed());
  s.write_string("ab");
  EXPECT_TRUE(changed());
  s.move_cursor(3, 3);
  EXPECT_TRUE(changed());
  s.hide_cursor();
  EXPECT_TRUE(changed());
  s.fill(Rect{0, 0, 1, 1}, Cell{'y', 0x07});
  EXPECT_TRUE(changed());
  s.scroll_up(Rect{0, 0, 3, 3}, 0x07);
  EXPECT_TRUE(changed());
  s.frame(Rect{5, 5, 8, 8}, 0x07);
  EXPECT_TRUE(changed());
  s.clear_to_end();
  EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace velmor
