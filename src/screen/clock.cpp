// The clock line, kept to its 24 cells whatever text it is given.
#include "screen/clock.h"

namespace velmor {

void draw_clock(TextScreen& screen, std::uint8_t attrib, std::string_view text) {
  const std::uint8_t remembered = screen.attrib();
  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  for (int i = 0; i < ClockWidth; ++i) {
    const auto ch = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i])
                                                      : std::uint8_t{0x20};
    screen.write_cell(ClockRow, ClockColumn + i, ch, attrib);
  }
  screen.move_cursor(row, column);
  screen.set_attrib(remembered);
}

}  // namespace velmor
