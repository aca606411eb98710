// Composing frames from terminfo strings: moves, attributes, colours, the line-drawing set, the
// bottom right cell, and the one write that sends them.
#include "terminal/terminal_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "keys/terminfo_strings.h"
#include "terminal/terminal_colours.h"

namespace velmor {

namespace {

// The no_color_video bits of the attributes colours may cancel.
constexpr int NcvUnderline = 2;
constexpr int NcvReverse = 4;
constexpr int NcvBold = 32;

bool flag(const char* name) { return tigetflag(name) > 0; }

int number(const char* name) {
  const int value = tigetnum(name);
  return value > 0 ? value : 0;
}

// A parameterised capability filled in; empty when the description lacks it.
std::string filled(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) return {};
  return without_padding(tiparm(capability.c_str(), first, second));
}

}  // namespace

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

FrameOutput::FrameOutput(int output_fd, int rows, int columns)
    : fd_(output_fd), rows_(rows), columns_(columns) {
  cup_ = terminfo_string("cup");
  hpa_ = terminfo_string("hpa");
  vpa_ = terminfo_string("vpa");
  cuf_ = terminfo_string("cuf");
  cub_ = terminfo_string("cub");
  cub1_ = terminfo_string("cub1");
  cr_ = terminfo_string("cr");
  clear_ = terminfo_string("clear");
  sgr0_ = terminfo_string("sgr0");
  bold_ = terminfo_string("bold");
  rev_ = terminfo_string("rev");
  smul_ = terminfo_string("smul");
  smacs_ = terminfo_string("smacs");
  rmacs_ = terminfo_string("rmacs");
  civis_ = terminfo_string("civis");
  cnorm_ = terminfo_string("cnorm");
  smam_ = terminfo_string("smam");
  rmam_ = terminfo_string("rmam");
  smir_ = terminfo_string("smir");
  rmir_ = terminfo_string("rmir");
  ich1_ = terminfo_string("ich1");
  if (ich1_.empty()) ich1_ = filled(terminfo_string("ich"), 1);
  auto_margins_ = flag("am");
  move_in_attributes_ = flag("msgr");
  clear_in_background_ = flag("bce");
  no_colour_video_ = number("ncv");
  reset_leaves_line_drawing_ = !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos;

  std::string setaf = terminfo_string("setaf");
  std::string setab = terminfo_string("setab");
  if (setaf.empty() || setab.empty()) {
    setaf = terminfo_string("setf");
    setab = terminfo_string("setb");
    pc_colour_order_ = true;
  }
  if (!setaf.empty() && !setab.empty()) colours_ = number("colors");
  for (int colour = 0; colour < 16 && colour < colours_; ++colour) {
    // setf and setb number the colours as the PC does, blue before red; the swap is its own
    // inverse, so the PC's number for a curses colour is the curses number of that PC colour.
    const int sent = pc_colour_order_ ? curses_colour(colour) : colour;
    foreground_[colour] = filled(setaf, sent);
    background_[colour] = filled(setab, sent);
  }
  if (!smacs_.empty()) {
    const std::string pairs = terminfo_string("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(pairs[i]);
      if (letter < 128) line_drawing_map_[letter] = pairs[i + 1];
    }
  }
}

void FrameOutput::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  forget();
}

void FrameOutput::forget() {
  known_ = false;
  colours_set_ = false;
  line_drawing_ = false;
  row_ = column_ = -1;
  cursor_shown_ = -1;
}

char FrameOutput::line_drawing(char letter) const {
  const auto index = static_cast<unsigned char>(letter);
  return index < 128 ? line_drawing_map_[index] : 0;
}

bool FrameOutput::clear_fills(const TerminalLook& look) const {
  return !clear_.empty() && !look.reverse && !look.underline &&
         (look.background < 0 || clear_in_background_);
}

void FrameOutput::clear(const TerminalLook& look, const TerminalArea& left_out) {
  set_look(look, false);
  if (!clear_.empty()) {
    buffer_ += clear_;
    row_ = column_ = 0;
  }
  if (clear_fills(look)) return;
  const TerminalGlyph blank;
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column)
      if (!left_out.contains(row, column)) put(row, column, blank, look, blank, look);
}

void FrameOutput::best_move(int row, int column, std::string* out) {
  std::string best = filled(cup_, row, column);
  const auto consider = [&best](std::string other) {
    if (!other.empty() && other.size() < best.size()) best = std::move(other);
  };
  if (row == row_ && column_ >= 0) {
    consider(filled(hpa_, column));
    if (column > column_) consider(filled(cuf_, column - column_));
    if (column < column_) consider(filled(cub_, column_ - column));
    if (column == column_ - 1) consider(cub1_);
    if (column == 0) consider(cr_);
  }
  if (column == column_ && row_ >= 0) consider(filled(vpa_, row));
  *out += best;
}

std::size_t FrameOutput::move_cost(int row, int column) {
  if (row == row_ && column == column_) return 0;
  std::string move;
  best_move(row, column, &move);
  return move.size();
}

void FrameOutput::move(int row, int column) {
  if (row == row_ && column == column_) return;
  // Some terminals garble a move made in bold, reverse or underline.
  if (!move_in_attributes_ && (look_.bold || look_.reverse || look_.underline)) reset_attributes();
  best_move(row, column, &buffer_);
  row_ = row;
  column_ = column;
}

void FrameOutput::reset_attributes() {
  // Not every sgr0 leaves the line-drawing set.
  if ((line_drawing_ || !known_) && !reset_leaves_line_drawing_) buffer_ += rmacs_;
  buffer_ += sgr0_;
  look_ = TerminalLook{};
  colours_set_ = false;
  line_drawing_ = false;
  known_ = true;
}

bool FrameOutput::in_look(const TerminalLook& look, bool line_drawing) const {
  return known_ && line_drawing == line_drawing_ && (look.foreground < 0) == !colours_set_ &&
         look == look_;
}

void FrameOutput::set_look(TerminalLook look, bool line_drawing) {
  if (look.foreground >= 0) {
    // Where colours cancel an attribute: reverse becomes swapped colours, the others are lost.
    if ((no_colour_video_ & NcvReverse) != 0 && look.reverse) {
      std::swap(look.foreground, look.background);
      look.reverse = false;
    }
    if ((no_colour_video_ & NcvBold) != 0) look.bold = false;
    if ((no_colour_video_ & NcvUnderline) != 0) look.underline = false;
  }
  if (in_look(look, line_drawing)) return;
  // Attributes are turned off only all together.
  if (!known_ || (look_.bold && !look.bold) || (look_.reverse && !look.reverse) ||
      (look_.underline && !look.underline))
    reset_attributes();
  if (look.bold && !look_.bold) buffer_ += bold_;
  if (look.reverse && !look_.reverse) buffer_ += rev_;
  if (look.underline && !look_.underline) buffer_ += smul_;
  if (line_drawing != line_drawing_) buffer_ += line_drawing ? smacs_ : rmacs_;
  line_drawing_ = line_drawing;
  if (look.foreground >= 0 && look.foreground < 16 && look.background >= 0 &&
      look.background < 16) {
    if (!colours_set_ || look.foreground != look_.foreground)
      buffer_ += foreground_[look.foreground];
    if (!colours_set_ || look.background != look_.background)
      buffer_ += background_[look.background];
    colours_set_ = true;
  }
  look_ = look;
}

void FrameOutput::put_plain(int column, const TerminalGlyph& glyph) {
  buffer_.append(glyph.bytes, glyph.length);
  column_ = column + 1;
  // In the last column the cursor waits to wrap, or has wrapped: where it is depends on the
  // terminal, so the next cell is moved to.
  if (column_ >= columns_) row_ = column_ = -1;
}

void FrameOutput::put(int row, int column, const TerminalGlyph& glyph, const TerminalLook& look,
                      const TerminalGlyph& left_glyph, const TerminalLook& left_look) {
  const bool bottom_right = row == rows_ - 1 && column == columns_ - 1;
  if (!bottom_right || !auto_margins_) {
    move(row, column);
    set_look(look, glyph.line_drawing);
    put_plain(column, glyph);
    return;
  }
  // A glyph in the bottom right cell of a terminal that wraps there would scroll it.
  if (!rmam_.empty() && !smam_.empty()) {
    move(row, column);
    set_look(look, glyph.line_drawing);
    buffer_ += rmam_;
    put_plain(column, glyph);
    buffer_ += smam_;
    row_ = column_ = -1;
  } else if (column > 0 && ((!smir_.empty() && !rmir_.empty()) || !ich1_.empty())) {
    // Put one cell to the left, then insert the left neighbour before it.
    move(row, column - 1);
    set_look(look, glyph.line_drawing);
    buffer_.append(glyph.bytes, glyph.length);
    row_ = column_ = -1;
    move(row, column - 1);
    set_look(left_look, left_glyph.line_drawing);
    const bool insert_mode = !smir_.empty() && !rmir_.empty();
    buffer_ += insert_mode ? smir_ : ich1_;
    buffer_.append(left_glyph.bytes, left_glyph.length);
    if (insert_mode) buffer_ += rmir_;
    row_ = column_ = -1;
  }
  // Otherwise the cell is left as it is: no glyph is worth a scrolled screen.
}

void FrameOutput::show_cursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (wanted == cursor_shown_) return;
  buffer_ += visible ? cnorm_ : civis_;
  cursor_shown_ = wanted;
}

void FrameOutput::send(const TerminalLook& end_look) {
  if (buffer_.empty()) return;
  // Whatever is written next, a frame or a command's output, starts from the usual look.
  set_look(end_look, false);
  write_all(fd_, buffer_);
  buffer_.clear();
}

void enter_full_screen(int output_fd, int rows) {
  std::string bytes = terminfo_string("smcup");
  bytes += filled(terminfo_string("csr"), 0, rows - 1);
  const std::string reset = terminfo_string("sgr0");
  const std::string rmacs = terminfo_string("rmacs");
  if (reset.find(rmacs) == std::string::npos) bytes += rmacs;
  bytes += reset + terminfo_string("rmir");
  if (flag("am")) bytes += terminfo_string("smam");
  bytes += terminfo_string("civis");
  write_all(output_fd, bytes);
}

}  // namespace velmor
