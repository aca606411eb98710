// The curses side of presenting: cells as wide characters with colour pairs made on demand.
#include "terminal/terminal_display.h"

#include <algorithm>
#include <cstdlib>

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

// More changed cells than this may not fit curses' output buffer (80 x 25 gives 2322 bytes).
constexpr int LargeUpdateCells = 150;
// The most bytes an update can take: a colour switch, a glyph and a move for every cell of the
// calculator's screen, and a blank with its colours for every cell of the terminal.
constexpr std::size_t MostBytesPerCell = 48;

}  // namespace

TerminalDisplay::TerminalDisplay(int rows, int columns, int output_fd)
    : output_fd_(output_fd), rows_(0), columns_(0) {
  // With NO_COLOR set, colours are never started: the screen is drawn as on a monochrome one.
  if (colours_wanted(has_colors(), std::getenv("NO_COLOR")) && start_color() == OK) {
    colours_ = COLORS;
    // curses ends every update in pair 0 and starts the next from it, so the usual colours
    // are made pair 0: a frame in them carries no colour changes. curses still sets them
    // explicitly (it clears in them), so the terminal's own default colours never show.
    const CellLook usual = look_of(UsualAttrib, colours_);
    if (assume_default_colors(usual.foreground, usual.background) == OK) {
      usual_foreground_ = usual.foreground;
      usual_background_ = usual.background;
    }
    // XT marks a description of an xterm or one that behaves as it does.
    xterm_bold_ = colours_ >= 8 && colours_ < 16 && tigetflag("XT") > 0;
  }
  for (int code = 0; code < 256; ++code)
    glyphs_[code] = choose_glyph(static_cast<std::uint8_t>(code));
  resize(rows, columns);
}

void TerminalDisplay::resize(int rows, int columns) {
  if (rows != rows_ || columns != columns_) resizeterm(rows, columns);
  rows_ = rows;
  columns_ = columns;
  // A terminal one row short shows all but the model's last row, the bottom frame line.
  shown_rows_ = rows >= ScreenRows ? ScreenRows : ScreenRows - 1;
  top_ = rows >= ScreenRows ? (rows - ScreenRows) / 2 : 0;
  left_ = columns >= ScreenColumns ? (columns - ScreenColumns) / 2 : 0;
  invalidate();
}

void TerminalDisplay::invalidate() {
  werase(stdscr);
  clearok(curscr, TRUE);
  whole_ = true;
  notice_shown_ = false;
  cursor_state_ = -1;
}

std::optional<std::pair<int, int>> TerminalDisplay::screen_cell(int terminal_row,
                                                                int terminal_column) const {
  if (too_small()) return std::nullopt;  // the notice shows
  const int row = terminal_row - top_;
  const int column = terminal_column - left_;
  if (row < 0 || row >= shown_rows_ || column < 0 || column >= ScreenColumns) return std::nullopt;
  return std::pair{row, column};
}

short TerminalDisplay::pair_for(short foreground, short background) {
  if (foreground == usual_foreground_ && background == usual_background_) return 0;
  short& pair = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS && init_pair(next_pair_, foreground, background) == OK)
    pair = next_pair_++;
  return pair == 0 ? NoPair : pair;
}

void TerminalDisplay::show_blank(Cell blank) {
  const std::pair<unsigned long, short> style = style_of(blank.attrib);
  wchar_t text[2] = {L' ', L'\0'};
  cchar_t shown;
  setcchar(&shown, text, static_cast<attr_t>(style.first), style.second, nullptr);
  cchar_t usual;
  setcchar(&usual, text, A_NORMAL, 0, nullptr);
  wbkgrndset(stdscr, &shown);
  werase(stdscr);
  wbkgrndset(stdscr, &usual);
  clearok(curscr, TRUE);
  leaveok(stdscr, FALSE);
  wmove(stdscr, 0, 0);
  curs_set(1);
  cursor_state_ = 1;
  wnoutrefresh(stdscr);
  doupdate();
  whole_ = true;  // what was shown is gone: the next present draws everything
  notice_shown_ = false;
}

std::pair<unsigned long, short> TerminalDisplay::style_of(std::uint8_t attrib, std::uint8_t code) {
  constexpr std::uint8_t HalfShade = 0xB1;  // ▒
  CellLook look = look_of(attrib, colours_);
  if (xterm_bold_ && code == HalfShade) look = xterm_half_shade_look(look);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  short pair = 0;
  if (look.coloured) {
    pair = pair_for(look.foreground, look.background);
    if (pair == NoPair) {
      // Out of colour pairs: a light background can still stand out.
      pair = 0;
      if (look.background == COLOR_WHITE || look.background > 8) attrs |= A_REVERSE;
    }
  }
  return {attrs, pair};
}

void TerminalDisplay::draw_cell(int row, int column, Cell cell) {
  const std::pair<unsigned long, short> style = style_of(cell.attrib, cell.ch);
  attr_t attrs = static_cast<attr_t>(style.first);
  const short pair = style.second;
  const GlyphChoice& glyph = glyphs_[cell.ch];
  wchar_t text[2] = {L' ', L'\0'};
  switch (glyph.kind) {
    case GlyphChoice::Kind::Unicode:
      text[0] = static_cast<wchar_t>(glyph.unicode);
      break;
    case GlyphChoice::Kind::LineDrawing: {
      const chtype drawn = NCURSES_ACS(static_cast<unsigned char>(glyph.letter));
      text[0] = static_cast<wchar_t>(drawn & A_CHARTEXT);
      attrs |= drawn & (A_ATTRIBUTES & ~A_COLOR);
      break;
    }
    case GlyphChoice::Kind::Ascii:
      text[0] = static_cast<wchar_t>(static_cast<unsigned char>(glyph.letter));
      break;
  }
  cchar_t shown;
  setcchar(&shown, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, top_ + row, left_ + column, &shown);
}

void TerminalDisplay::show_cursor(const TextScreen& screen) {
  const int wanted = screen.cursor_visible() ? 1 : 0;
  if (wanted == 1) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, top_ + std::min(screen.cursor_row(), shown_rows_ - 1),
          left_ + screen.cursor_column());
  } else {
    leaveok(stdscr, TRUE);
  }
  if (wanted != cursor_state_) {
    curs_set(wanted);
    cursor_state_ = wanted;
  }
}

void TerminalDisplay::show_notice() {
  if (notice_shown_) return;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, size_notice(columns_, rows_).c_str(), columns_);
  leaveok(stdscr, TRUE);
  if (cursor_state_ != 0) {
    curs_set(0);
    cursor_state_ = 0;
  }
  wnoutrefresh(stdscr);
  send(true);
  notice_shown_ = true;
  whole_ = true;  // the full screen comes back whole once the terminal is large enough
}

void TerminalDisplay::present(const TextScreen& screen) {
  if (too_small()) {
    show_notice();
    return;
  }
  if (!whole_ && screen.generation() == shown_generation_) return;
  int changed = 0;
  for (int row = 0; row < shown_rows_; ++row)
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell cell = shown_rows_ < ScreenRows ? short_terminal_cell(screen, row, column)
                                                 : screen.at(row, column);
      Cell& shown = shown_[static_cast<std::size_t>(row * ScreenColumns + column)];
      if (whole_ || cell != shown) {
        draw_cell(row, column, cell);
        shown = cell;
        ++changed;
      }
    }
  show_cursor(screen);
  wnoutrefresh(stdscr);
  send(whole_ || changed > LargeUpdateCells);
  whole_ = false;
  shown_generation_ = screen.generation();
}

void TerminalDisplay::send(bool large) {
  if (!large) {
    doupdate();
    return;
  }
  const auto terminal_cells = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
  update_in_one_write(output_fd_,
                      ScreenRows * ScreenColumns * MostBytesPerCell + terminal_cells * 2);
}

}  // namespace velmor
