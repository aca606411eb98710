// The text screen model's operations: cursor writes, fills, frames, save/restore and scrolling.
#include "platform/text_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace velmor {

TextScreen::TextScreen() = default;

// Row and column bounds are inclusive. An area wholly off the screen comes back inverted (bottom <
// top or right < left), so callers must test for that or use loops that then run zero times.
Rect TextScreen::clip(Rect a) {
  return Rect{std::max(a.top, 0), std::max(a.left, 0), std::min(a.bottom, ScreenRows - 1),
              std::min(a.right, ScreenColumns - 1)};
}

// Out-of-range positions are pulled to the nearest edge, not refused. put_glyph and clear_to_end
// index cells_ straight from the cursor, so it must stay on a real cell.
void TextScreen::move_cursor(int row, int column) {
  cursor_row_ = std::clamp(row, 0, ScreenRows - 1);
  cursor_column_ = std::clamp(column, 0, ScreenColumns - 1);
  ++generation_;
}

void TextScreen::scroll_whole_screen() {
  scroll_up(Rect{0, 0, ScreenRows - 1, ScreenColumns - 1}, attrib_);
}

// The cursor wraps as soon as the last column is filled, so a glyph in the bottom right cell
// scrolls the whole screen up at once and leaves the cursor at the start of the blank last row.
void TextScreen::put_glyph(std::uint8_t ch) {
  cells_[index(cursor_row_, cursor_column_)] = Cell{ch, attrib_};
  if (++cursor_column_ >= ScreenColumns) {
    cursor_column_ = 0;
    if (++cursor_row_ >= ScreenRows) {
      cursor_row_ = ScreenRows - 1;
      scroll_whole_screen();
    }
  }
}

void TextScreen::write_string(std::string_view text) {
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case 8:
        // Backspace only moves the cursor: it erases nothing and does not go back to the row
        // above.
        if (cursor_column_ > 0) --cursor_column_;
        break;
      case 9:
        // Tab goes to the next multiple of 8 without touching the cells it passes: column 3 gives
        // (0 + 1) * 8 = 8, and column 8 gives 16. The cap keeps it on the row.
        cursor_column_ = std::min((cursor_column_ / 8 + 1) * 8, ScreenColumns - 1);
        break;
      case 10:
      case 11:
      case 12:
        // A line feed also returns to column 0, so a carriage return before it changes nothing.
        cursor_column_ = 0;
        if (++cursor_row_ >= ScreenRows) {
          cursor_row_ = ScreenRows - 1;
          scroll_whole_screen();
        }
        break;
      case 13:
        cursor_column_ = 0;
        break;
      case 127:
        break;
      default:
        put_glyph(ch);
    }
  }
  ++generation_;
}

void TextScreen::write_string_at(int row, int column, std::string_view text) {
  move_cursor(row, column);
  write_string(text);
}

// Positions off the screen are ignored; frame relies on this to clip its edges.
void TextScreen::write_cell(int row, int column, std::uint8_t ch, std::uint8_t attrib) {
  if (!inside(row, column)) return;
  cells_[index(row, column)] = Cell{ch, attrib};
  ++generation_;
}

void TextScreen::write_cells(int row, int column, std::span<const Cell> cells) {
  if (row < 0 || row >= ScreenRows) return;
  // Cells off either side are dropped, not wrapped. Ten cells at column -3 give first 0 and last
  // 7, so cells 3 to 9 land in columns 0 to 6.
  const int first = std::max(column, 0);
  const int last = std::min(column + static_cast<int>(cells.size()), ScreenColumns);
  if (first >= last) return;
  std::copy(cells.begin() + (first - column), cells.begin() + (last - column),
            cells_.begin() + index(row, first));
  ++generation_;
}

void TextScreen::fill(Rect area, Cell cell) {
  const Rect a = clip(area);
  for (int r = a.top; r <= a.bottom; ++r)
    for (int c = a.left; c <= a.right; ++c) cells_[index(r, c)] = cell;
  ++generation_;
}

// The area is not clipped first, so an edge off the screen is missing instead of being drawn along
// the border.
void TextScreen::frame(Rect a, std::uint8_t attrib) {
  if (a.bottom < a.top || a.right < a.left) return;
  for (int c = a.left + 1; c < a.right; ++c) {
    write_cell(a.top, c, 0xC4, attrib);
    write_cell(a.bottom, c, 0xC4, attrib);
  }
  for (int r = a.top + 1; r < a.bottom; ++r) {
    write_cell(r, a.left, 0xB3, attrib);
    write_cell(r, a.right, 0xB3, attrib);
  }
  // Corners overwrite each other when the area is one row or column thick: in a single row, 0xC0
  // and 0xD9 are what remain at the ends.
  write_cell(a.top, a.left, 0xDA, attrib);
  write_cell(a.top, a.right, 0xBF, attrib);
  write_cell(a.bottom, a.left, 0xC0, attrib);
  write_cell(a.bottom, a.right, 0xD9, attrib);
}

// A cell is its two bytes, character then attribute, as the buffer keeps them: a row of the
// area is copied whole.
static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attrib) == 1);

// The buffer holds no dimensions, so restore needs the same area to put the rows back in place.
// Two rows of three cells take 2 * 6 = 12 bytes.
std::vector<std::uint8_t> TextScreen::save(Rect area) const {
  const Rect a = clip(area);
  std::vector<std::uint8_t> buffer;
  if (a.bottom < a.top || a.right < a.left) return buffer;
  const auto row_bytes = static_cast<std::size_t>(a.right - a.left + 1) * 2;
  buffer.resize(static_cast<std::size_t>(a.bottom - a.top + 1) * row_bytes);
  for (int r = a.top; r <= a.bottom; ++r)
    std::memcpy(buffer.data() + static_cast<std::size_t>(r - a.top) * row_bytes,
                &cells_[index(r, a.left)], row_bytes);
  return buffer;
}

void TextScreen::restore(Rect area, const std::vector<std::uint8_t>& buffer) {
  const Rect a = clip(area);
  if (a.bottom >= a.top && a.right >= a.left) {
    const auto row_bytes = static_cast<std::size_t>(a.right - a.left + 1) * 2;
    // With 9 bytes for a two-row area three cells wide, the first row takes 6 and the second gets
    // 3 / 2 * 2 = 2, one cell; the odd byte is dropped.
    std::size_t i = 0;
    // A buffer shorter than the area gives back as many whole cells as it holds.
    for (int r = a.top; r <= a.bottom && i + 1 < buffer.size(); ++r, i += row_bytes)
      std::memcpy(&cells_[index(r, a.left)], buffer.data() + i,
                  std::min(row_bytes, (buffer.size() - i) / 2 * 2));
  }
  ++generation_;
}

// Rows are copied from the top down, so each is read before it is overwritten. A one-row area is
// simply blanked.
void TextScreen::scroll_up(Rect area, std::uint8_t attrib) {
  const Rect a = clip(area);
  if (a.bottom < a.top || a.right < a.left) return;
  for (int r = a.top; r < a.bottom; ++r)
    for (int c = a.left; c <= a.right; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
  for (int c = a.left; c <= a.right; ++c) cells_[index(a.bottom, c)] = Cell{0x20, attrib};
  ++generation_;
}

// Copying runs from the bottom up, the reverse of scroll_up; going down would repeat the top row
// through the whole area.
void TextScreen::scroll_down(Rect area, std::uint8_t attrib) {
  const Rect a = clip(area);
  if (a.bottom < a.top || a.right < a.left) return;
  for (int r = a.bottom; r > a.top; --r)
    for (int c = a.left; c <= a.right; ++c) cells_[index(r, c)] = cells_[index(r - 1, c)];
  for (int c = a.left; c <= a.right; ++c) cells_[index(a.top, c)] = Cell{0x20, attrib};
  ++generation_;
}

// Blanks the rest of the cursor's row and every row below it, in the current attribute, and leaves
// the cursor where it is.
void TextScreen::clear_to_end() {
  for (int i = index(cursor_row_, cursor_column_); i < ScreenRows * ScreenColumns; ++i)
    cells_[i] = Cell{0x20, attrib_};
  ++generation_;
}

}  // namespace velmor
