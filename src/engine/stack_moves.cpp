// Every lift and drop of the current stack is followed by the matching scroll of its window.
#include "engine/stack_moves.h"
#include "screen/stack_window.h"


namespace velmor {

void push_value(Calculator& calc, Complex v) {
  calc.stacks.push(v);
  scroll_stack_up(calc);
}

void drop_stack(Calculator& calc) {
  calc.stacks.drop();
  scroll_stack_down(calc);
}

}  // namespace velmor
