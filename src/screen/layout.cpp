// The fixed screen: both frames, the title, the 30 key boxes, the small keys and separators.
#include "screen/layout.h"

#include <string>

#include "screen/screen_text.h"

namespace velmor {

// Each layer's code is the key a click on its label runs; the ";" key's integral sign spans
// its Shift and plain rows. Labels are CP437 text: 0x10 is the right triangle, 0x18/0x19 the
// up/down arrows, 0x1D the double arrow, 0xE3 pi, 0xF4 the upper integral half, 0xFB the root
// sign, 0xFD the square.
const std::array<KeyBox, 30> KeyMap{{
    {"Q", "    ", "    ", "    ", 0, 0, 0},
    {"W", "y^x ", "    ", "    ", 'W', 0, 0},
    {"E", "e^x ", "EEX ", "10^x", 'E', 'e', keys::AltE},
    {"R", "RND ", "RAN#", "ReIm", 'R', 'r', keys::AltR},
    {"T", "    ", "tan ", "tan-1", 0, 't', keys::AltT},
    {"Y", "MATX", "CHS ", "ABS ", 'Y', 'y', keys::AltY},
    {"U", "    ", "DEG ", "    ", 0, 'u', 0},
    {"I", "(i) ", "RAD ", "    ", 'I', 'i', 0},
    {"O", "    ", "GRD ", "    ", 0, 'o', 0},
    {"P", "Perm", "PI \xE3", "    ", 'P', 'p', 0},
    {"A", "    ", "Stac", "Abou", 0, 'a', keys::AltA},
    {"S", "STAT", "sin ", "sin-1", 'S', 's', keys::AltS},
    {"D", "DOS ", "%dif", "    ", 'D', 'd', 0},
    {"F", "Form", "cos ", "cos-1", 'F', 'f', keys::AltF},
    {"G", "    ", "    ", "    ", 0, 0, 0},
    {"H", "    ", "hyp ", "hyp-1", 0, 'h', keys::AltH},
    {"J", "    ", "    ", "    ", 0, 0, 0},
    {"K", "    ", "    ", "    ", 0, 0, 0},
    {"L", "ln  ", "CHS ", "log ", 'L', 'l', keys::AltL},
    {";", "\xF4x  ", "x   ", "    ", ';', ';', 0},
    {"Z", "x\xFD  ", "\xFBx  ", "    ", 'Z', 'z', 0},
    {"X", "CLX ", "1/x ", "x\x1D? ", 'X', 'x', keys::AltX},
    {"C", "ClrR", "Comb", "x\x1Dy ", 'C', 'c', keys::AltC},
    {"V", "    ", "R\x19  ", "R\x18  ", 0, 'v', keys::AltV},
    {"B", "Pref", "LSTx", "    ", 'B', 'b', 0},
    {"N", "    ", "STO ", "    ", 0, 'n', 0},
    {"M", "\x10R  ", "RCL ", "\x10P  ", 'M', 'm', keys::AltM},
    {"?", "    ", "Help", "    ", 0, '?', 0},
    {"!'", "Fact", "    ", "\x10HMS", '!', 0, keys::Alt1},
    {"%:", "%   ", "    ", "\x10H  ", '%', 0, keys::Alt5},
}};

const std::array<SmallKey, 5> SmallKeys{{
    {"ESC", "Quit", keys::Escape},
    {"Mode", "DEG", 0},  // overwritten by the angle mode
    {"Del ", "CLX", keys::Delete},
    {"\xC4<", "\x10Rad", '<'},
    {"\xC4>",
     "\x10"
     "DEG",
     '>'},
}};

namespace {

constexpr int LeftFrameRight = 61;
constexpr int LastColumn = ScreenColumns - 1;
constexpr int LastRow = ScreenRows - 1;
constexpr int SeparatorRow = 18;
constexpr int IntegralKey = 19;  // ";": its plain label becomes the lower integral half

void advance(ScreenPosition& cursor, int rows) {
  cursor.column += KeyBoxColumns;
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
  screen.set_attrib(attrib_byte(view.settings.shift_attrib));
  write_clipped(screen, r + 1, c + 1, key.shift, c + KeyBoxColumns - 1);
  screen.set_attrib(view.main_attrib());
  write_clipped(screen, r + 2, c + 1, key.plain, c + KeyBoxColumns - 1);
  screen.set_attrib(attrib_byte(view.settings.alt_attrib));
  write_clipped(screen, r + 3, c + 1, key.alt, c + KeyBoxColumns - 1);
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
  write_clipped(screen, r + 2, c, "\xC1\xC4\xC4\xC4\xC4\xC1", right);
  write_clipped(screen, r, c + 1, key.name, right - 1);
  write_clipped(screen, r + 1, c + 1, key.label, right - 1);
  advance(cursor, SmallKeyRows);
}

ScreenPosition draw_screen(const ScreenView& view) {
  TextScreen& screen = view.screen;
  screen.fill(Rect{1, 1, LastRow - 1, LastColumn - 1}, view.background_cell);
  screen.frame(Rect{0, 0, LastRow, LeftFrameRight}, view.main_attrib());
  screen.frame(Rect{0, LeftFrameRight + 1, LastRow, LastColumn}, view.main_attrib());
  screen.set_attrib(view.main_attrib());

  std::string separator = "\xC3";
  separator.append(60, '\xC4');
  separator += '\xB4';
  write_clipped(screen, SeparatorRow, 0, separator, LeftFrameRight);
  write_clipped(screen, 0, 25, "Velmor 1.0", LeftFrameRight - 1);

  ScreenPosition cursor{1, 1};
  for (std::size_t i = 0; i < KeyMap.size(); ++i) {
    draw_key(view, cursor, KeyMap[i]);
    if (i == IntegralKey) write_clipped(screen, 8, 56, "\xF5y", LeftFrameRight - 1);
  }
  ScreenPosition mode_indicator{};
  for (std::size_t i = 0; i < SmallKeys.size(); ++i) {
    draw_small_key(view, cursor, SmallKeys[i]);
    if (i == 0) mode_indicator = ScreenPosition{cursor.row + 1, cursor.column + 1};
  }
  write_clipped(screen, 17, 37, std::string(24, ' '), LeftFrameRight - 1);
  return mode_indicator;
}

}  // namespace velmor
