// The block font of the big X display: glyph numbers and the cells of each glyph.
#pragma once
#include <cstdint>

namespace velmor {

inline constexpr int GlyphCount = 49;
inline constexpr int GlyphHeight = 5;
inline constexpr int GlyphWidth = 5;
inline constexpr int BlankGlyph = 48;  // every code above "Z"
inline constexpr int NoGlyph = -1;     // codes below "+", a blank among them: not drawn

// The glyph of a character: its upper case less "+", codes past "Z" blank, NoGlyph below "+".
int glyph_for(unsigned char ch);
// The CP437 code of one cell of a glyph; a blank outside the glyph.
std::uint8_t glyph_cell(int glyph, int row, int column);

}  // namespace velmor
