// The 25 x 80 text screen model: CP437 cells with attribute bytes, a cursor and a current
// attribute.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velmor {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

struct Cell {
  std::uint8_t ch = 0x20;
  std::uint8_t attrib = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Rect {
  int top, left, bottom, right;  // inclusive
};

inline constexpr Rect WholeScreen{0, 0, ScreenRows - 1, ScreenColumns - 1};

// Every drawing of the program goes through this model; a backend presents it.
// No operation fails; anything that would fall outside the 25 x 80 cells is clipped.
class TextScreen {
 public:
  TextScreen();

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  // Bumped on every change, so a backend can tell whether there is anything to present.
  std::uint64_t generation() const { return generation_; }

  void move_cursor(int row, int column);
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // Nesting: a show after two hides leaves the cursor hidden.
  void hide_cursor() {
    --cursor_level_;
    ++generation_;
  }
  void show_cursor() {
    ++cursor_level_;
    ++generation_;
  }
  bool cursor_visible() const { return cursor_level_ > 0; }
  int cursor_level() const { return cursor_level_; }
  void set_cursor_level(int level) {
    cursor_level_ = level;
    ++generation_;
  }

  void set_attrib(std::uint8_t attrib) { attrib_ = attrib; }
  std::uint8_t attrib() const { return attrib_; }

  // Writes at the cursor in the current attribute, interpreting 8, 9, 10-12, 13 and 127.
  void write_string(std::string_view text);
  void write_string_at(int row, int column, std::string_view text);
  void write_cell(int row, int column, std::uint8_t ch, std::uint8_t attrib);
  // Cells written as they are from (row, column) on along the row, every byte its glyph; those
  // that would fall outside the screen are dropped.
  void write_cells(int row, int column, std::span<const Cell> cells);
  void fill(Rect area, Cell cell);
  void frame(Rect area, std::uint8_t attrib);
  // Two bytes a cell, row by row: character then attribute.
  std::vector<std::uint8_t> save(Rect area) const;
  void restore(Rect area, const std::vector<std::uint8_t>& buffer);
  void scroll_up(Rect area, std::uint8_t attrib);
  void scroll_down(Rect area, std::uint8_t attrib);
  void clear_to_end();

 private:
  static int index(int row, int column) { return row * ScreenColumns + column; }
  static bool inside(int row, int column) {
    return row >= 0 && row < ScreenRows && column >= 0 && column < ScreenColumns;
  }
  static Rect clip(Rect area);
  void put_glyph(std::uint8_t ch);
  void scroll_whole_screen();

  std::array<Cell, ScreenRows * ScreenColumns> cells_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  int cursor_level_ = 1;
  std::uint8_t attrib_ = 0x07;
  std::uint64_t generation_ = 0;
};

}  // namespace velmor
