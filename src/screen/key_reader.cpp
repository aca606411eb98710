// Key reading: the clock is redrawn at each new second while the program waits for a key.
#include "screen/key_reader.h"

#include "state/calculator.h"

namespace velmor {

void draw_clock(Calculator& calc) {
  TextScreen& screen = calc.screen;
  const std::uint8_t remembered = screen.attrib();
  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  const std::string text = calc.platform.clock_text();
  // The clock keeps to its 24 cells whatever text the platform gives.
  for (int i = 0; i < 24; ++i) {
    const auto ch = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i])
                                                      : std::uint8_t{0x20};
    screen.write_cell(16, 37 + i, ch, calc.main_attrib());
  }
  screen.move_cursor(row, column);
  screen.set_attrib(remembered);
}

KeyCode read_key(Calculator& calc) {
  for (;;) {
    if (calc.run.dialog_depth == 0 && calc.settings.want_clock != 0) draw_clock(calc);
    if (auto key = calc.platform.wait_key_or_tick()) return *key;
  }
}

bool key_waiting(Calculator& calc) { return calc.platform.key_waiting(); }

void wait_seconds(Calculator& calc, int n) {
  const std::int64_t t0 = calc.platform.hundredths() / 100;
  calc.platform.sleep_until_hundredths((t0 + n) * 100);
}

}  // namespace velmor
