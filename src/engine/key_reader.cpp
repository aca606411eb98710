// Key reading: the clock is redrawn at each new second while the main loop waits for a key.
#include "engine/key_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "screen/clock.h"
#include "screen/screen_view.h"
#include "state/calculator.h"

namespace velmor {

void draw_clock(Calculator& calc) {
  const std::optional<std::tm> now = calc.platform.local_time();
  draw_clock(screen_view(calc), now ? clock_text(*now) : std::string());
}

std::optional<InputEvent> read_input(Calculator& calc) {
  for (;;) {
    if (calc.run.dialog_depth == 0 && calc.settings.want_clock != 0) draw_clock(calc);
    if (auto input = calc.platform.wait_input_or_tick()) return input;
    if (calc.platform.input_over()) return std::nullopt;
  }
}

void wait_seconds(Calculator& calc, int n) {
  const std::int64_t t0 = calc.platform.hundredths() / 100;
  calc.platform.sleep_until_hundredths((t0 + n) * 100);
}

}  // namespace velmor
