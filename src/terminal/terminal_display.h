// Drawing the 25 x 80 cell model on the terminal: centred, only what changed, one write a frame.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/text_screen.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_output.h"

namespace velmor {

// The one-line notice shown instead of the calculator while the terminal is too small: the
// longest wording that fits the terminal's width, cut only when none does.
std::string size_notice(int columns, int rows);

// What a terminal one row short shows at a cell of the model's first 24 rows: the model's own
// cell, except where a comma mark of the big digits has its tail in the hidden bottom border.
// Such a comma is shown one row higher, dot and tail, so that it is not taken for a point.
Cell short_terminal_cell(const TextScreen& screen, int row, int column);

// Needs the terminal's description set up (newterm) before it is made, for the strings it
// sends; output_fd is the terminal, written once a frame.
class TerminalDisplay {
 public:
  TerminalDisplay(int rows, int columns, int output_fd);

  // Sends the cells that changed since the last call, and the cursor, in one write. Writes
  // nothing when nothing changed.
  void present(const TextScreen& screen);
  // The terminal is now rows x columns: it is cleared and drawn again whole.
  void resize(int rows, int columns);
  // The terminal's contents and settings are unknown (a command ran, or the user asked for a
  // redraw): the next present clears it and draws everything.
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
  // Whether a cell shows as the clear before a whole frame left it.
  bool cleared_already(Cell cell) const;
  bool is_blank(Cell cell) const;
  // Whether a row shows on the terminal as it did (a quick look at the whole row).
  bool row_unchanged(const TextScreen& screen, int row) const;
  // The look of the blanks that most of the screen now is, when clearing in it and drawing the
  // rest costs less than sending the changes.
  std::optional<TerminalLook> shorter_cleared(const TextScreen& screen) const;
  // The cell the terminal shows at a row of the model.
  Cell cell_at(const TextScreen& screen, int row, int column) const {
    return shown_rows_ < ScreenRows ? short_terminal_cell(screen, row, column)
                                    : screen.at(row, column);
  }
  // Unchanged cells between two changed ones on a row that cost fewer bytes than the move.
  void draw_gap_if_shorter(int row, int from, int to);
  void show_notice();
  const TerminalLook& look_of_cell(Cell cell) const {
    return xterm_bold_ && cell.ch == HalfShade ? shade_looks_[cell.attrib] : looks_[cell.attrib];
  }
  const Cell& shown_at(int row, int column) const {
    return shown_[static_cast<std::size_t>(row * ScreenColumns + column)];
  }
  static constexpr std::uint8_t HalfShade = 0xB1;  // ▒

  FrameOutput out_;
  int rows_ = 0;
  int columns_ = 0;
  int shown_rows_ = ScreenRows;  // all 25, or 24 on a terminal of exactly 24 rows
  int top_ = 0;
  int left_ = 0;
  bool whole_ = true;
  bool notice_shown_ = false;
  std::uint64_t shown_generation_ = 0;
  std::array<Cell, ScreenRows * ScreenColumns> shown_{};
  std::array<TerminalGlyph, 256> glyphs_{};
  std::array<TerminalLook, 256> looks_{};        // by attribute
  std::array<TerminalLook, 256> shade_looks_{};  // the same for the half shade
  TerminalLook end_look_;    // the usual cell's: a frame leaves the terminal in it
  TerminalLook blank_look_;  // the usual colours without attributes: clears and the notice
  TerminalLook clear_look_;  // the look of this frame's clear
  bool xterm_bold_ = false;  // an xterm of 8 colours: bright is bold, and bold another font
};

}  // namespace velmor
