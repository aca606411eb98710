// Bounded text writes for the fixed screen, the displays and the windows.
#include "screen/screen_text.h"

namespace velmor {

void write_clipped(TextScreen& screen, int row, int column, std::string_view text,
                   int last_column) {
  const std::uint8_t attrib = screen.attrib();
  int col = column;
  for (char c : text) {
    if (col > last_column) break;
    screen.write_cell(row, col, static_cast<std::uint8_t>(c), attrib);
    ++col;
  }
}

}  // namespace velmor
