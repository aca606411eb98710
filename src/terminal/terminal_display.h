// Drawing the 25 x 80 cell model on a curses terminal: centred, and only what changed.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/text_screen.h"
#include "terminal/terminal_glyphs.h"

namespace velmor {

// The one-line notice shown instead of the calculator while the terminal is too small: the
// longest wording that fits the terminal's width, cut only when none does.
std::string size_notice(int columns, int rows);

// What a terminal one row short shows at a cell of the model's first 24 rows: the model's own
// cell, except where a comma mark of the big digits has its tail in the hidden bottom border.
// Such a comma is shown one row higher, dot and tail, so that it is not taken for a point.
Cell short_terminal_cell(const TextScreen& screen, int row, int column);

// Needs a curses screen set up (newterm) before it is made, for the colours and glyphs.
// output_fd is the descriptor curses writes to.
class TerminalDisplay {
 public:
  TerminalDisplay(int rows, int columns, int output_fd);

  // Sends the cells that changed since the last call, and the cursor. Writes nothing when
  // nothing changed.
  void present(const TextScreen& screen);
  // The terminal is now rows x columns: it is cleared and drawn again whole.
  void resize(int rows, int columns);
  // The terminal's contents are unknown (a command ran): the next present draws everything.
  void invalidate();
  // The whole terminal blank in the colours of the cell, the cursor shown at its top left:
  // the screen a command starts on. The next present draws everything.
  void show_blank(Cell blank);
  // The calculator's screen cell (row, column) at a terminal cell, if it shows there.
  std::optional<std::pair<int, int>> screen_cell(int terminal_row, int terminal_column) const;
  // The terminal is smaller than 80 x 24: present() shows the one-line notice instead.
  bool too_small() const { return rows_ < ScreenRows - 1 || columns_ < ScreenColumns; }

 private:
  void draw_cell(int row, int column, Cell cell);
  void show_cursor(const TextScreen& screen);
  void show_notice();
  // doupdate, in one write when the update may be larger than curses' own buffer.
  void send(bool large);
  // The colour pair for these colours, made when first needed; NoPair when none is left.
  short pair_for(short foreground, short background);
  // The curses attributes and colour pair that show a PC attribute under the glyph of code.
  std::pair<unsigned long, short> style_of(std::uint8_t attrib, std::uint8_t code = ' ');
  static constexpr short NoPair = -1;

  int output_fd_;
  int rows_;
  int columns_;
  int shown_rows_ = ScreenRows;  // all 25, or 24 on a terminal of exactly 24 rows
  int top_ = 0;
  int left_ = 0;
  bool whole_ = true;
  bool notice_shown_ = false;
  int cursor_state_ = -1;  // -1 unknown, 0 hidden, 1 shown
  std::uint64_t shown_generation_ = 0;
  std::array<Cell, ScreenRows * ScreenColumns> shown_{};
  std::array<GlyphChoice, 256> glyphs_{};
  std::array<short, 256> pairs_{};  // by foreground * 16 + background; 0 not yet made
  short next_pair_ = 1;
  short usual_foreground_ = -1;  // the colours of pair 0, when they could be chosen
  short usual_background_ = -1;
  int colours_ = 0;
  bool xterm_bold_ = false;  // an xterm of 8 colours: bright is bold, and bold another font
};

}  // namespace velmor
