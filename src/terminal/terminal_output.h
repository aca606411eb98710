// A frame's bytes composed from the terminal description's own strings in one buffer, and sent
// in one write.
#pragma once
#include <cstdint>
#include <string>

namespace velmor {

// How a cell is shown, in the terminal's terms: attributes and colour numbers (curses order,
// -1 for none: on a terminal drawn without colours).
struct TerminalLook {
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  short foreground = -1;
  short background = -1;
  friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

// The bytes that show one glyph, and whether they are in the line-drawing set.
struct TerminalGlyph {
  char bytes[7] = {' '};
  std::uint8_t length = 1;
  bool line_drawing = false;
};

// A region of the terminal, rows and columns from 0, inclusive.
struct TerminalArea {
  int top = 0, left = 0, bottom = -1, right = -1;
  bool contains(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// Composes what the terminal is sent, tracking its attributes, colours, character set and
// cursor so that only changes are sent. Reads the description curses has set up (newterm) when
// made; writes only in send(), to output_fd, which it does not own.
class FrameOutput {
 public:
  FrameOutput(int output_fd, int rows, int columns);

  // The terminal is now rows x columns.
  void set_size(int rows, int columns);
  // What the terminal shows and how it is set are unknown: everything is sent afresh.
  void forget();

  // The line-drawing character for a VT100 line-drawing letter, or 0 when the terminal has none.
  char line_drawing(char letter) const;
  // Whether colours can be sent (setaf/setab or setf/setb), and how many the description has.
  int colours() const { return colours_; }

  // The whole terminal blank in the look, the cursor at the top left. A terminal that does not
  // clear in the background colour (no bce) gets blanks written, except in the area left out,
  // which the caller draws.
  void clear(const TerminalLook& look, const TerminalArea& left_out = {});
  // The bytes a move of the cursor there would take; 0 when it is there.
  std::size_t move_cost(int row, int column);
  void move(int row, int column);
  // Whether a glyph in this look is sent with no change of attributes.
  bool in_look(const TerminalLook& look, bool line_drawing) const;
  // Whether clear() leaves the terminal in the look's background by itself.
  bool clear_fills(const TerminalLook& look) const;
  // One glyph at a cell. The bottom right cell of a terminal that wraps there is put without
  // scrolling; left is what its left neighbour shows, which the usual way of doing so rewrites.
  void put(int row, int column, const TerminalGlyph& glyph, const TerminalLook& look,
           const TerminalGlyph& left_glyph = {}, const TerminalLook& left_look = {});
  void show_cursor(bool visible);
  // Ends a frame in the look (the usual character set, attributes and colours), then sends
  // everything composed in one write. Blocks on the terminal's write; no signal is held.
  void send(const TerminalLook& end_look);

 private:
  void set_look(TerminalLook look, bool line_drawing);
  void reset_attributes();
  void put_plain(int column, const TerminalGlyph& glyph);
  void best_move(int row, int column, std::string* out);

  int fd_;
  int rows_;
  int columns_;
  std::string buffer_;
  // The terminal's state as sent: known_ false until the first reset after forget().
  bool known_ = false;
  TerminalLook look_;
  bool colours_set_ = false;  // foreground and background sent since the last reset
  bool line_drawing_ = false;
  int row_ = -1;  // the cursor, -1 when unknown (after a write in the last column)
  int column_ = -1;
  int cursor_shown_ = -1;  // -1 unknown

  // The description.
  int colours_ = 0;
  bool pc_colour_order_ = false;  // setf/setb: blue and red swapped
  bool auto_margins_ = false;
  bool move_in_attributes_ = false;
  bool clear_in_background_ = false;
  bool reset_leaves_line_drawing_ = false;  // sgr0 holds rmacs
  int no_colour_video_ = 0;                 // attributes that colours cancel
  std::string cup_, hpa_, vpa_, cuf_, cub_, cub1_, cr_, clear_, sgr0_, bold_, rev_, smul_;
  std::string smacs_, rmacs_, civis_, cnorm_, smam_, rmam_, smir_, rmir_, ich1_;
  std::string foreground_[16], background_[16];  // setaf and setab (or setf, setb) filled in
  char line_drawing_map_[128] = {};
};

// Writes bytes to fd whole, going on after a write a signal interrupted; gives up at an error.
// Blocks on the terminal.
void write_all(int fd, const std::string& bytes);

// Takes the full screen: the alternate screen, no scroll region, attributes and insert mode
// reset, wrapping as the description says, the cursor hidden; one write to output_fd.
void enter_full_screen(int output_fd, int rows);

}  // namespace velmor
