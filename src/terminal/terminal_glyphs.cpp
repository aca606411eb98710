// The CP437 fallbacks: line-drawing letters and ASCII look-alikes, and the choice among them.
#include "terminal/terminal_glyphs.h"

#include <climits>
#include <cwchar>

#include "platform/cp437.h"

namespace velmor {

namespace {

// Row by row, 16 codes a row; each character stands for the code at its place.
constexpr char AsciiLookAlike[257] =
    " oo*****ooooodd*"   // 0x00
    "><|!PS_|^v><L-^v"   // 0x10
    " !\"#$%&'()*+,-./"  // 0x20
    "0123456789:;<=>?"   // 0x30
    "@ABCDEFGHIJKLMNO"   // 0x40
    "PQRSTUVWXYZ[\\]^_"  // 0x50
    "`abcdefghijklmno"   // 0x60
    "pqrstuvwxyz{|}~^"   // 0x70
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    ".:#|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#_[]\""  // 0xD0
    "aBGpSsutFOOd8fen"   // 0xE0
    "=+><()/~o..vn2# ";  // 0xF0

struct LineDrawing {
  std::uint8_t code;
  char letter;
};

// Double and mixed lines are drawn single: terminals have only one set.
constexpr LineDrawing LineDrawings[] = {
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'},
    {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},
    {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'},
    {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'},
    {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'},
    {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'},
    {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},
    {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'}, {0xE3, '{'},
    {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'},
};

bool locale_shows(char32_t glyph) {
  if (glyph > WCHAR_MAX) return false;
  const auto wide = static_cast<wchar_t>(glyph);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(bytes, wide, &state) == static_cast<std::size_t>(-1)) return false;
  return wcwidth(wide) == 1;
}

}  // namespace

char line_drawing_letter(std::uint8_t code) {
  for (const LineDrawing& d : LineDrawings)
    if (d.code == code) return d.letter;
  return 0;
}

char ascii_approximation(std::uint8_t code) { return AsciiLookAlike[code]; }

GlyphChoice choose_glyph(std::uint8_t code) {
  GlyphChoice choice;
  const char32_t glyph = code == 0 ? U' ' : Cp437ToUnicode[code];
  if (glyph >= 0x20 && glyph != 0x7F && locale_shows(glyph)) {
    choice.kind = GlyphChoice::Kind::Unicode;
    choice.unicode = glyph;
    return choice;
  }
  if (const char letter = line_drawing_letter(code); letter != 0) {
    choice.kind = GlyphChoice::Kind::LineDrawing;
    choice.letter = letter;
    return choice;
  }
  choice.kind = GlyphChoice::Kind::Ascii;
  choice.letter = ascii_approximation(code);
  return choice;
}

}  // namespace velmor
