// Not built yet: removed when these operations land.
#include "core/stack_ops.h"

namespace velmor {

// Each body is empty, so a call returns with its Operation untouched. A second definition of the
// same function in another source file would clash at link time, so each stub must go when its
// real one arrives.
void enter_number(Operation&) {}
void clear_x(Operation&) {}
void swap_x_with_position(Operation&) {}
void clear_stack(Operation&) {}
void swap_x_y(Operation&) {}
void rotate_down(Operation&) {}
void rotate_up(Operation&) {}
void recall_last_x(Operation&) {}
void show_prefix(Operation&) {}
void store_register(Operation&) {}
void recall_register(Operation&) {}
void switch_stacks(Operation&) {}
void toggle_imaginary_mode(Operation&) {}
void show_other_part(Operation&) {}
void delete_active_part(Operation&) {}
void burp(Operation&) {}

}  // namespace velmor
