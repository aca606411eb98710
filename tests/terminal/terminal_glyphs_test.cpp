// How CP437 codes are shown: Unicode in a UTF-8 locale, line drawing and ASCII elsewhere.
#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "platform/cp437.h"
#include "support/pty_support.h"

namespace velmor {
namespace {

using testing::CtypeLocale;

// Checks what choose_glyph picks for a CP437 code under two locales, each held by a CtypeLocale
// object for the length of its test. In C.UTF-8 all 256 codes come back as Unicode; in the C
// locale the cases show plain ASCII still as Unicode, and other codes as a line drawing letter or
// an ASCII look-alike. The last two tests call ascii_approximation and line_drawing_letter
// directly, without setting a locale.
TEST(TerminalGlyphs, Utf8LocaleShowsEveryCodeAsItsGlyphAndNoControlBytes) {
  CtypeLocale utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale here";
  for (int code = 0; code < 256; ++code) {
    const GlyphChoice g = choose_glyph(static_cast<std::uint8_t>(code));
    ASSERT_EQ(g.kind, GlyphChoice::Kind::Unicode) << code;
    const char32_t expected = code == 0 ? U' ' : Cp437ToUnicode[code];
    EXPECT_EQ(g.unicode, expected) << code;
    EXPECT_GE(g.unicode, U' ') << code;
    EXPECT_NE(g.unicode, U'\x7f') << code;
    // Each glyph must fill exactly one column to keep the cells aligned; wcwidth gives -1 for
    // unprintable characters and 2 for wide ones, judged by the current locale.
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(g.unicode)), 1) << code;
  }
}

TEST(TerminalGlyphs, AsciiLocaleUsesLineDrawingThenAsciiLookAlikes) {
  CtypeLocale ascii("C");
  struct Case {
    std::uint8_t code;
    GlyphChoice::Kind kind;
    char letter;
  };
  const Case cases[] = {
      {'A', GlyphChoice::Kind::Unicode, 0},        {0x00, GlyphChoice::Kind::Unicode, 0},
      {0xDA, GlyphChoice::Kind::LineDrawing, 'l'}, {0xBF, GlyphChoice::Kind::LineDrawing, 'k'},
      {0xC0, GlyphChoice::Kind::LineDrawing, 'm'}, {0xD9, GlyphChoice::Kind::LineDrawing, 'j'},
      {0xC4, GlyphChoice::Kind::LineDrawing, 'q'}, {0xB3, GlyphChoice::Kind::LineDrawing, 'x'},
      {0xCD, GlyphChoice::Kind::LineDrawing, 'q'}, {0xC5, GlyphChoice::Kind::LineDrawing, 'n'},
      {0xDB, GlyphChoice::Kind::LineDrawing, '0'}, {0xB1, GlyphChoice::Kind::LineDrawing, 'a'},
      {0xF8, GlyphChoice::Kind::LineDrawing, 'f'}, {0xF1, GlyphChoice::Kind::LineDrawing, 'g'},
      {0xE3, GlyphChoice::Kind::LineDrawing, '{'}, {0x82, GlyphChoice::Kind::Ascii, 'e'},
      {0x9A, GlyphChoice::Kind::Ascii, 'U'},       {0xDC, GlyphChoice::Kind::Ascii, '_'},
      {0xDD, GlyphChoice::Kind::Ascii, '['},       {0xDE, GlyphChoice::Kind::Ascii, ']'},
      {0xFD, GlyphChoice::Kind::Ascii, '2'},       {0xFB, GlyphChoice::Kind::Ascii, 'v'},
      {0x7F, GlyphChoice::Kind::Ascii, '^'},       {0x0D, GlyphChoice::Kind::Ascii, 'd'},
      {0xFF, GlyphChoice::Kind::Ascii, ' '},
  };
  for (const Case& c : cases) {
    const GlyphChoice g = choose_glyph(c.code);
    EXPECT_EQ(g.kind, c.kind) << int{c.code};
    if (c.kind != GlyphChoice::Kind::Unicode) {
      EXPECT_EQ(g.letter, c.letter) << int{c.code};
    }
  }
  EXPECT_EQ(choose_glyph(0).unicode, U' ');
}

TEST(TerminalGlyphs, AsciiLookAlikesArePrintableAndKeepPlainAsciiAsItIs) {
  for (int code = 0; code < 256; ++code) {
    const char a = ascii_approximation(static_cast<std::uint8_t>(code));
    EXPECT_GE(a, ' ') << code;
    EXPECT_LE(a, '~') << code;
    // 0x7F is left out because it is a control code in ASCII; its look-alike is '^' in the table
    // above.
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(a, static_cast<char>(code)) << code;
    }
  }
}

TEST(TerminalGlyphs, EveryBoxDrawingCodeHasALineDrawingLetter) {
  // The box drawing codes are one unbroken run, 0xB3 to 0xDA, 40 in all.
  for (int code = 0xB3; code <= 0xDA; ++code)
    EXPECT_NE(line_drawing_letter(static_cast<std::uint8_t>(code)), 0) << code;
  // Zero means that the code has no line drawing letter.
  EXPECT_EQ(line_drawing_letter('a'), 0);
}

}  // namespace
}  // namespace velmor
