// The operations that move values between X, the stacks, the registers and last X.
#pragma once
#include "ops/operation.h"

namespace velmor {

void enter_number(Operation& op);
void clear_x(Operation& op);
void swap_x_with_position(Operation& op);
void clear_stack(Operation& op);
void swap_x_y(Operation& op);
void rotate_down(Operation& op);
void rotate_up(Operation& op);
void recall_last_x(Operation& op);
void show_prefix(Operation& op);
void store_register(Operation& op);
void recall_register(Operation& op);
void switch_stacks(Operation& op);
void toggle_imaginary_mode(Operation& op);
void show_other_part(Operation& op);
void delete_active_part(Operation& op);
void burp(Operation& op);

}  // namespace velmor
