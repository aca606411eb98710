// An operation's reach into the calculator, taken part by part.
#include "ops/operation.h"

namespace velmor {

Operation operation_on(Calculator& calc, KeyCode key, const Complex& x, const Complex& y) {
  return Operation{calc.stacks,
                   calc.registers,
                   calc.last_x,
                   calc.settings,
                   calc.run,
                   calc.random_state,
                   dialog_view(calc),
                   key,
                   x,
                   y};
}

}  // namespace velmor
