// Presenting the cell model: the cells that changed, each in its glyph's bytes and its look.
#include "terminal/terminal_display.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "terminal/terminal_colours.h"
#include "terminal/terminal_output.h"

namespace velmor {

std::string size_notice(int columns, int rows) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string wordings[] = {
      "Velmor needs a terminal of at least 80 x 24; this one is " + size,
      "Velmor needs at least 80 x 24; this is " + size,
      "Needs 80 x 24, not " + size,
  };
  for (const std::string& text : wordings)
    if (static_cast<int>(text.size()) <= columns) return text;
  return wordings[2].substr(0, static_cast<std::size_t>(std::max(columns, 0)));
}

namespace {

constexpr std::uint8_t RightHalf = 0xDE;  // ▐
constexpr std::uint8_t LeftHalf = 0xDD;   // ▌
constexpr int HiddenRow = ScreenRows - 1;

// A comma's tail " ▌" on the bottom row under its dot "▐▌", the tail's column given; its two
// cells one row up are blank, so raising it covers nothing (a window over it has no commas).
bool raised_comma_at(const TextScreen& screen, int tail_column) {
  if (tail_column < 1 || tail_column >= ScreenColumns) return false;
  const int dot_row = HiddenRow - 1;
  return screen.at(HiddenRow, tail_column).ch == LeftHalf &&
         screen.at(HiddenRow, tail_column - 1).ch == ' ' &&
         screen.at(dot_row, tail_column).ch == LeftHalf &&
         screen.at(dot_row, tail_column - 1).ch == RightHalf &&
         screen.at(dot_row - 1, tail_column).ch == ' ' &&
         screen.at(dot_row - 1, tail_column - 1).ch == ' ';
}

}  // namespace

Cell short_terminal_cell(const TextScreen& screen, int row, int column) {
  Cell cell = screen.at(row, column);
  const int dot_row = HiddenRow - 1;
  if (row != dot_row && row != dot_row - 1) return cell;
  // Raised, "▐▌" above " ▌": the tail's column keeps "▌" on the dot's row.
  if (raised_comma_at(screen, column + 1)) {
    cell.ch = row == dot_row ? ' ' : RightHalf;
  } else if (row == dot_row - 1 && raised_comma_at(screen, column)) {
    cell.ch = LeftHalf;
  }
  return cell;
}

namespace {

// The calculator's usual attribute, bright white on black: most cells, and most changed ones.
constexpr std::uint8_t UsualAttrib = 0x0F;

// A frame changing fewer cells than this is sent as its changes, however many are blank.
constexpr int ClearingWorthCells = 400;
// Unchanged cells rewritten instead of a move stay few: a longer gap never costs less.
constexpr int LongestRewrittenGap = 8;

TerminalLook terminal_look(const CellLook& look) {
  TerminalLook shown;
  shown.bold = look.bold;
  shown.reverse = look.reverse;
  shown.underline = look.underline;
  if (look.coloured) {
    shown.foreground = look.foreground;
    shown.background = look.background;
  }
  return shown;
}

TerminalGlyph one_byte_glyph(char byte) {
  TerminalGlyph glyph;
  glyph.bytes[0] = byte;
  glyph.length = 1;
  return glyph;
}

// The bytes of a code's glyph in the locale's character set, its line-drawing character or its
// ASCII look-alike.
TerminalGlyph terminal_glyph(std::uint8_t code, const FrameOutput& out) {
  const GlyphChoice choice = choose_glyph(code);
  if (choice.kind == GlyphChoice::Kind::Unicode) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(choice.unicode), &state);
    TerminalGlyph glyph;
    if (length != static_cast<std::size_t>(-1) && length <= sizeof glyph.bytes) {
      std::memcpy(glyph.bytes, bytes, length);
      glyph.length = static_cast<std::uint8_t>(length);
      return glyph;
    }
  } else if (choice.kind == GlyphChoice::Kind::LineDrawing) {
    if (const char drawn = out.line_drawing(choice.letter); drawn != 0) {
      TerminalGlyph glyph = one_byte_glyph(drawn);
      glyph.line_drawing = true;
      return glyph;
    }
  } else {
    return one_byte_glyph(choice.letter);
  }
  return one_byte_glyph(ascii_approximation(code));
}

}  // namespace

TerminalDisplay::TerminalDisplay(int rows, int columns, int output_fd)
    : out_(output_fd, rows, columns) {
  // With NO_COLOR set, colours are never sent: the screen is drawn as on a monochrome one.
  const int colours =
      colours_wanted(out_.colours() > 0, std::getenv("NO_COLOR")) ? out_.colours() : 0;
  // XT marks a description of an xterm or one that behaves as it does.
  xterm_bold_ = colours >= 8 && colours < 16 && tigetflag("XT") > 0;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    glyphs_[byte] = terminal_glyph(byte, out_);
    const CellLook look = look_of(byte, colours);
    looks_[byte] = terminal_look(look);
    shade_looks_[byte] = terminal_look(xterm_half_shade_look(look));
  }
  // Blank terminal cells, the margins round the calculator's screen and the notice, are in the
  // usual colours, so the terminal's own default colours never show.
  end_look_ = looks_[UsualAttrib];
  blank_look_ = looks_[UsualAttrib];
  blank_look_.bold = blank_look_.reverse = blank_look_.underline = false;
  resize(rows, columns);
}

void TerminalDisplay::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  out_.set_size(rows, columns);
  // A terminal one row short shows all but the model's last row, the bottom frame line.
  shown_rows_ = rows >= ScreenRows ? ScreenRows : ScreenRows - 1;
  top_ = rows >= ScreenRows ? (rows - ScreenRows) / 2 : 0;
  left_ = columns >= ScreenColumns ? (columns - ScreenColumns) / 2 : 0;
  invalidate();
}

void TerminalDisplay::invalidate() {
  out_.forget();
  whole_ = true;
  notice_shown_ = false;
}

std::optional<std::pair<int, int>> TerminalDisplay::screen_cell(int terminal_row,
                                                                int terminal_column) const {
  if (too_small()) return std::nullopt;  // the notice shows
  const int row = terminal_row - top_;
  const int column = terminal_column - left_;
  if (row < 0 || row >= shown_rows_ || column < 0 || column >= ScreenColumns) return std::nullopt;
  return std::pair{row, column};
}

void TerminalDisplay::show_blank(Cell blank) {
  // Whatever ran before may have left any attributes set.
  out_.forget();
  out_.clear(looks_[blank.attrib]);
  out_.move(0, 0);
  out_.show_cursor(true);
  out_.send(looks_[blank.attrib]);
  whole_ = true;  // what was shown is gone: the next present draws everything
  notice_shown_ = false;
}

bool TerminalDisplay::cleared_already(Cell cell) const {
  // The terminal keeps a blank's foreground and bold too: only a blank in the clear's own look
  // is left as the clear made it.
  return is_blank(cell) && look_of_cell(cell) == clear_look_ && out_.clear_fills(clear_look_);
}

bool TerminalDisplay::row_unchanged(const TextScreen& screen, int row) const {
  // The rows a raised comma may change are shown as the model has them only on 25 rows.
  if (shown_rows_ < ScreenRows && row >= HiddenRow - 2) return false;
  return std::memcmp(&screen.at(row, 0), &shown_at(row, 0), sizeof(Cell) * ScreenColumns) == 0;
}

bool TerminalDisplay::is_blank(Cell cell) const {
  const TerminalGlyph& glyph = glyphs_[cell.ch];
  return glyph.length == 1 && glyph.bytes[0] == ' ' && !glyph.line_drawing;
}

std::optional<TerminalLook> TerminalDisplay::shorter_cleared(const TextScreen& screen) const {
  int changed = 0;
  for (int row = 0; row < shown_rows_; ++row) {
    if (row_unchanged(screen, row)) continue;
    for (int column = 0; column < ScreenColumns; ++column)
      if (cell_at(screen, row, column) != shown_at(row, column)) ++changed;
  }
  if (changed < ClearingWorthCells) return std::nullopt;
  std::optional<TerminalLook> blanks;  // the look of the frame's first blank
  for (int row = 0; row < shown_rows_ && !blanks; ++row)
    for (int column = 0; column < ScreenColumns && !blanks; ++column)
      if (const Cell cell = cell_at(screen, row, column); is_blank(cell))
        blanks = look_of_cell(cell);
  if (!blanks || !out_.clear_fills(*blanks)) return std::nullopt;
  // Margins round the calculator's screen are cleared in the usual colours only.
  const bool margins = columns_ > ScreenColumns || rows_ > ScreenRows;
  if (margins && !(*blanks == blank_look_)) return std::nullopt;
  int drawn = 0;
  for (int row = 0; row < shown_rows_; ++row)
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell cell = cell_at(screen, row, column);
      if (!is_blank(cell) || !(look_of_cell(cell) == *blanks)) ++drawn;
    }
  if (drawn * 2 >= changed) return std::nullopt;
  return blanks;
}

void TerminalDisplay::draw_cell(int row, int column, Cell cell) {
  // The terminal cell to the left, which the bottom right cell may need written again.
  const Cell left = column > 0 ? shown_at(row, column - 1) : Cell{' ', UsualAttrib};
  const TerminalLook& left_look = column > 0 ? look_of_cell(left) : blank_look_;
  out_.put(top_ + row, left_ + column, glyphs_[cell.ch], look_of_cell(cell), glyphs_[left.ch],
           left_look);
}

void TerminalDisplay::draw_gap_if_shorter(int row, int from, int to) {
  if (to - from < 1 || to - from > LongestRewrittenGap) return;
  std::size_t bytes = 0;
  for (int column = from; column < to; ++column) {
    const Cell& cell = shown_at(row, column);
    const TerminalGlyph& glyph = glyphs_[cell.ch];
    if (!out_.in_look(look_of_cell(cell), glyph.line_drawing)) return;
    bytes += glyph.length;
  }
  if (bytes >= out_.move_cost(top_ + row, left_ + to)) return;
  for (int column = from; column < to; ++column) draw_cell(row, column, shown_at(row, column));
}

void TerminalDisplay::show_notice() {
  if (notice_shown_) return;
  out_.show_cursor(false);
  out_.clear(blank_look_);
  const std::string notice = size_notice(columns_, rows_);
  for (std::size_t i = 0; i < notice.size(); ++i)
    out_.put(0, static_cast<int>(i), one_byte_glyph(notice[i]), blank_look_,
             one_byte_glyph(i > 0 ? notice[i - 1] : ' '), blank_look_);
  out_.send(end_look_);
  notice_shown_ = true;
  whole_ = true;  // the full screen comes back whole once the terminal is large enough
}

void TerminalDisplay::present(const TextScreen& screen) {
  if (too_small()) {
    show_notice();
    return;
  }
  if (!whole_ && screen.generation() == shown_generation_) return;
  clear_look_ = blank_look_;
  if (!whole_) {
    if (const std::optional<TerminalLook> blanks = shorter_cleared(screen)) {
      // Mostly blanks now: a clear in their look and the few other cells cost less.
      whole_ = true;
      clear_look_ = *blanks;
    }
  }
  // Hidden before anything is drawn, so that it is not seen moving over the screen.
  if (!screen.cursor_visible()) out_.show_cursor(false);
  if (whole_)
    out_.clear(clear_look_,
               TerminalArea{top_, left_, top_ + shown_rows_ - 1, left_ + ScreenColumns - 1});
  for (int row = 0; row < shown_rows_; ++row) {
    if (!whole_ && row_unchanged(screen, row)) continue;
    int drawn = -1;        // the last column drawn on this row
    bool spilled = false;  // the cell before changed from a glyph xterm struck bold
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell cell = cell_at(screen, row, column);
      Cell& shown = shown_[static_cast<std::size_t>(row * ScreenColumns + column)];
      const bool changed = whole_ || cell != shown;
      if (!changed && !spilled) continue;
      // xterm strikes a bold glyph twice, one pixel apart, and the second stroke reaches into
      // the next cell: when such a cell changes, the next is drawn again so that none of the
      // old glyph is left there.
      spilled = xterm_bold_ && changed && !whole_ && look_of_cell(shown).bold;
      shown = cell;
      if (whole_ && cleared_already(cell)) continue;
      if (drawn >= 0) draw_gap_if_shorter(row, drawn + 1, column);
      draw_cell(row, column, cell);
      drawn = column;
    }
  }
  if (screen.cursor_visible()) {
    out_.move(top_ + std::min(screen.cursor_row(), shown_rows_ - 1),
              left_ + screen.cursor_column());
    out_.show_cursor(true);
  }
  out_.send(end_look_);
  whole_ = false;
  shown_generation_ = screen.generation();
}

}  // namespace velmor
