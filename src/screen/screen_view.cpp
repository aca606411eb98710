// The displays' view of the calculator: references to what they read, copies of the flags.
#include "screen/screen_view.h"

#include "state/calculator.h"

namespace velmor {

ScreenView screen_view(const Calculator& calc) {
  return ScreenView{calc.screen,
                    calc.settings,
                    calc.stacks,
                    calc.run.imaginary_mode,
                    calc.background_cell,
                    calc.mode_indicator,
                    calc.platform.shows_screen()};
}

}  // namespace velmor
