// Every lift and drop of the current stack is followed by the matching scroll of its window.
#include "engine/stack_moves.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/shown_number.h"

namespace velmor {

void push_value(Calculator& calc, Complex v) {
  calc.stacks.push(v);
  note_refused_integer(calc, scroll_stack_up(screen_view(calc)));
}

void drop_stack(Calculator& calc) {
  calc.stacks.drop();
  note_refused_integer(calc, scroll_stack_down(screen_view(calc)));
}

}  // namespace velmor
