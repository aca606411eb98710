// Key reading: the clock is redrawn at each new second while the main loop waits for a key.
#include "engine/key_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/keystroke_programs.h"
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
  const std::int64_t target = (t0 + n) * 100;
  // A play waits in steps, looking for its stop keys between them; a stop ends the wait.
  const KeystrokePrograms& p = calc.programs;
  if (p.playing()) {
    for (std::int64_t now; !p.stopped && (now = calc.platform.hundredths()) < target;) {
      calc.platform.sleep_until_hundredths(std::min(target, now + PlayLookHundredths));
      look_for_play_stop(calc);
    }
    return;
  }
  calc.platform.sleep_until_hundredths(target);
}

}  // namespace velmor
