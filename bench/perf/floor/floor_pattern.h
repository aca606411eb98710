// The cells the floor program fills: box-drawing and shade glyphs mixed with letters, with no
// two neighbours alike, so curses cannot shorten the frame by repeating a character.
#pragma once

namespace velmor {

inline constexpr int FloorRows = 25;
inline constexpr int FloorColumns = 80;
// Where the floor program in its key mode draws each key typed.
inline constexpr int FloorKeyRow = 12;
inline constexpr int FloorKeyColumn = 40;

// The glyph at (row, column); the bottom right corner is always the corner piece.
constexpr wchar_t floor_glyph(int row, int column) {
  constexpr wchar_t glyphs[] = {L'\u2500', L'a',      L'\u2502', L'\u2592',
                                L'7',      L'\u250c', L'\u2591', L'x'};
  if (row == FloorRows - 1 && column == FloorColumns - 1) return L'\u2518';
  return glyphs[(row * 3 + column) % 8];
}

}  // namespace velmor
