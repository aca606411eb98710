// Building the calculator's state from the settings that were read.
#include "state/calculator.h"

#include "state/undo.h"

namespace velmor {

Calculator::Calculator(Platform& p, const Settings& loaded)
    : platform(p),
      screen(p.screen()),
      settings(loaded),
      stacks(loaded.stack_max),
      history(std::make_unique<UndoHistory>()) {
  registers.fill(ZeroValue);
  use_settings(loaded);
}

void Calculator::use_settings(const Settings& loaded) {
  settings = loaded;
  if (stacks.stack_max() != loaded.stack_max) stacks = StackSet(loaded.stack_max);
  background_cell = Cell{loaded.back_char, attrib_byte(loaded.back_attrib)};
  menu_cell = Cell{0x20, attrib_byte(loaded.menu_attrib)};
  // The stacks were sized within 1..1022; the setting follows so the file records what ran.
  settings.stack_max = static_cast<std::int16_t>(stacks.stack_max());
}

Calculator::~Calculator() = default;

}  // namespace velmor
