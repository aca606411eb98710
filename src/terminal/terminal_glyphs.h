// How each CP437 screen code is shown on a terminal whose character set may lack its glyph.
#pragma once
#include <cstdint>

namespace velmor {

struct GlyphChoice {
  enum class Kind { Unicode, LineDrawing, Ascii };
  Kind kind = Kind::Ascii;
  char32_t unicode = U' ';  // Kind::Unicode: the code point to write
  char letter = ' ';        // Kind::LineDrawing: the terminal line-drawing letter (ACS)
                            // Kind::Ascii: the character itself
};

// The terminal line-drawing (ACS) letter that stands for a CP437 code, or 0 when none does.
char line_drawing_letter(std::uint8_t code);
// A printable ASCII character that stands for a CP437 code.
char ascii_approximation(std::uint8_t code);

// The best way to show a code under the current LC_CTYPE locale: its Unicode glyph when the
// locale can encode it in one column, else a line-drawing character, else ASCII. Code 0 and
// the control codes are never sent as raw bytes.
GlyphChoice choose_glyph(std::uint8_t code);

}  // namespace velmor
