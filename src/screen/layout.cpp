// The fixed screen: both frames, the title, the 30 key boxes, the small keys and separators.
#include "screen/layout.h"

#include <string>

#include "screen/screen_text.h"

namespace velmor {

namespace {

// Paints the parts of the screen that stay put and reports where the angle mode goes. draw_screen
// lays down background, frames and separator first, then passes one cursor through draw_key and
// draw_small_key, each of which draws at it and moves it on. Later writes cover earlier ones, so
// the order matters, and text takes the attribute set last.
constexpr int LeftFrameRight = 61;
constexpr int LastColumn = ScreenColumns - 1;
constexpr int LastRow = ScreenRows - 1;
constexpr int SeparatorRow = 18;
constexpr int IntegralKey = 19;  // ";": its plain label becomes the lower integral half

void advance(ScreenPosition& cursor, int rows) {
  cursor.column += KeyBoxColumns;
  // The tenth box starts at column 55, and 55 + 6 = 61 wraps to column 1.
  if (cursor.column >= 60) {
    cursor.column = 1;
    cursor.row += rows;
  }
}

}  // namespace

void draw_key(const ScreenView& view, ScreenPosition& cursor, const KeyBox& key) {
  TextScreen& screen = view.screen;
  const int r = cursor.row;
  const int c = cursor.column;
  screen.frame(Rect{r, c, r + KeyBoxRows - 1, c + KeyBoxColumns - 1}, view.main_attrib());
  screen.set_attrib(view.main_attrib());
  // The cap sits in the top border; the five-character labels run into the right border.
  write_clipped(screen, r, c + 3, key.cap, c + KeyBoxColumns - 1);
  // The attribute changes for each layer; line order follows the key: Shift, plain, Alt.
  screen.set_attrib(attrib_byte(view.settings.shift_attrib));
  write_clipped(screen, r + 1, c + 1, key.shift, c + KeyBoxColumns - 1);
  screen.set_attrib(view.main_attrib());
  write_clipped(screen, r + 2, c + 1, key.plain, c + KeyBoxColumns - 1);
  screen.set_attrib(attrib_byte(view.settings.alt_attrib));
  write_clipped(screen, r + 3, c + 1, key.alt, c + KeyBoxColumns - 1);
  // draw_small_key and the integral's lower half set no attribute and rely on this one.
  screen.set_attrib(view.main_attrib());
  advance(cursor, KeyBoxRows);
}

void draw_small_key(const ScreenView& view, ScreenPosition& cursor, const SmallKey& key) {
  TextScreen& screen = view.screen;
  const int r = cursor.row;
  const int c = cursor.column;
  const int right = c + KeyBoxColumns - 1;
  write_clipped(screen, r, c, "\xDA\xC4\xC4\xC4\xC4\xBF", right);
  write_clipped(screen, r + 1, c, "\xB3    \xB3", right);
  // With r = 16 this lands on separator row 18, so the separator must already be drawn.
  write_clipped(screen, r + 2, c, "\xC1\xC4\xC4\xC4\xC4\xC1", right);
  write_clipped(screen, r, c + 1, key.name, right - 1);
  write_clipped(screen, r + 1, c + 1, key.label, right - 1);
  advance(cursor, SmallKeyRows);
}

ScreenPosition draw_screen(const ScreenView& view) {
  // Hidden screen: nothing is drawn and the known position is kept.
  if (!view.shown) return view.mode_indicator;
  TextScreen& screen = view.screen;
  screen.fill(Rect{1, 1, LastRow - 1, LastColumn - 1}, view.background_cell);
  screen.frame(Rect{0, 0, LastRow, LeftFrameRight}, view.main_attrib());
  screen.frame(Rect{0, LeftFrameRight + 1, LastRow, LastColumn}, view.main_attrib());
  screen.set_attrib(view.main_attrib());

  std::string separator = "\xC3";
  // 1 + 60 + 1 characters cover columns 0 to 61, both frame sides included.
  separator.append(60, '\xC4');
  separator += '\xB4';
  write_clipped(screen, SeparatorRow, 0, separator, LeftFrameRight);
  write_clipped(screen, 0, 25, "Velmor 1.0", LeftFrameRight - 1);

  ScreenPosition cursor{1, 1};
  for (std::size_t i = 0; i < KeyMap.size(); ++i) {
    draw_key(view, cursor, KeyMap[i]);
    // Key 19 starts at (6, 55), so its plain label is at (8, 56); moving the key in KeyMap means
    // changing both.
    if (i == IntegralKey) write_clipped(screen, 8, 56, "\xF5y", LeftFrameRight - 1);
  }
  ScreenPosition mode_indicator{};
  for (std::size_t i = 0; i < SmallKeys.size(); ++i) {
    draw_small_key(view, cursor, SmallKeys[i]);
    // The cursor has already moved on to the second small key at (16, 7), so this gives (17, 8),
    // its label.
    if (i == 0) mode_indicator = ScreenPosition{cursor.row + 1, cursor.column + 1};
  }
  write_clipped(screen, 17, 37, std::string(24, ' '), LeftFrameRight - 1);
  return mode_indicator;
}

}  // namespace velmor
