// X in block digits below the key map, with the exponent apart and comma marks for thousands.
#include "screen/big_number.h"

#include <string>

#include "numtext/character_classes.h"
#include "numtext/fit_number_text.h"
#include "numtext/number_format.h"
#include "screen/big_font.h"
#include "screen/screen_areas.h"

namespace velmor {

namespace {

constexpr int AreaTop = BigDigits.top;
constexpr int AreaBottom = BigDigits.bottom;
constexpr int AreaLeft = BigDigits.left;
constexpr int AreaRight = BigDigits.right;
constexpr int MarkRow = BigDigitMarks.top;  // the left frame's bottom border
constexpr int GlyphPitch = GlyphWidth + 1;
constexpr int ExponentColumn = 37;
constexpr int MantissaRightWithExponent = 36;

// Every cell of the big display stays within columns 1-60 of rows 19-24.
void put(const ScreenView& view, int row, int column, std::uint8_t ch) {
  if (column < AreaLeft || column > AreaRight) return;
  view.screen.write_cell(row, column, ch, view.screen.attrib());
}

void draw_glyph(const ScreenView& view, int glyph, int column) {
  for (int r = 0; r < GlyphHeight; ++r) {
    for (int c = 0; c < GlyphWidth; ++c)
      put(view, AreaTop + r, column + c, glyph_cell(glyph, r, c));
    put(view, AreaTop + r, column + GlyphWidth, 0x20);
  }
}

// The point and the comma marks sit in the gap before a glyph.
void draw_point(const ScreenView& view, int column) {
  put(view, AreaBottom, column - 2, 0xDE);
  put(view, AreaBottom, column - 1, 0xDD);
}

void draw_comma(const ScreenView& view, int column) {
  draw_point(view, column);
  put(view, MarkRow, column - 2, 0x20);
  put(view, MarkRow, column - 1, 0xDD);
}

void fill_area(const ScreenView& view, int left, int right) {
  view.screen.fill(Rect{AreaTop, left, AreaBottom, right}, view.background_cell);
}

void draw_thousands_marks(const ScreenView& view, const std::string& text, int start) {
  const std::size_t end_of_integer = text.find_first_of(".e");
  int last =
      static_cast<int>(end_of_integer == std::string::npos ? text.size() : end_of_integer) - 1;
  if (!text.empty() && text[0] == ' ') --last;
  // A text without any digit or blank ("---", "nan", "inf") has no integer part to mark.
  const std::size_t first_found = text.find_first_of(" 0123456789");
  if (first_found == std::string::npos) return;
  const int first = static_cast<int>(first_found);
  int col = GlyphPitch * last + start;
  int k = 0;
  for (int i = last; i >= first + 1; --i) {
    ++k;
    if (col > AreaRight) continue;
    if (k == 3) {
      k = 0;
      draw_comma(view, col);
    }
    col -= GlyphPitch;
  }
}

}  // namespace

void draw_big_number(const ScreenView& view, std::string_view mantissa, std::string_view exponent) {
  if (!view.shown) return;
  TextScreen& screen = view.screen;
  const bool decimal = is_decimal_format(view.settings.number_format);
  std::string text(mantissa);
  fit_number_text(text, 11, "---", false);

  int count = 0;
  bool point_first = false;
  bool digit_seen = false;
  for (char c : text) {
    if (is_digit(c)) digit_seen = true;
    if (c == '.' && !digit_seen) point_first = true;
    if (c == '.' || c == ' ' || (decimal && (c == 'e' || c == 'E'))) continue;
    ++count;
  }

  int start = 61 - GlyphPitch * count;
  if (start < AreaLeft) start = AreaLeft;
  if (start > AreaRight) start = AreaRight;
  int right = AreaRight;
  if (!exponent.empty()) {
    start = point_first ? 3 : 1;
    right = MantissaRightWithExponent;
  }
  // With an exponent the mantissa is left-aligned, so the wider number drawn before it would
  // still show between its last glyph and the exponent: that part is cleared whole.
  if (!exponent.empty())
    fill_area(view, AreaLeft, MantissaRightWithExponent);
  else if (start > AreaLeft)
    fill_area(view, AreaLeft, start - 1);

  int col = start;
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    if (decimal && (ch == 'e' || ch == 'E')) continue;
    const int g = glyph_for(ch);
    if (g == NoGlyph) continue;
    if (ch == '.') {
      draw_point(view, col);
      continue;
    }
    if (col > right) break;
    draw_glyph(view, g, col);
    col += GlyphPitch;
  }

  if (!exponent.empty()) {
    fill_area(view, ExponentColumn, AreaRight);
    col = ExponentColumn;
    for (char c : exponent) {
      if (col > AreaRight) break;
      const int g = glyph_for(static_cast<unsigned char>(c));
      if (g == NoGlyph) continue;
      draw_glyph(view, g, col);
      col += GlyphPitch;
    }
  }

  for (int c = AreaLeft; c <= AreaRight; ++c) put(view, MarkRow, c, 0xC4);
  if (decimal) draw_thousands_marks(view, text, start);
  screen.set_attrib(view.main_attrib());
}

}  // namespace velmor
