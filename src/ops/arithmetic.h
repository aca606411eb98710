// The four arithmetic operations and the one-operand arithmetic keys.
#pragma once
#include "ops/operation.h"

namespace velmor {

void add_xy(Operation& op);
void subtract_yx(Operation& op);
void multiply_xy(Operation& op);
void divide_yx(Operation& op);
void change_sign(Operation& op);
void absolute_value(Operation& op);
void reciprocal(Operation& op);
void square_root(Operation& op);
void square_x(Operation& op);
void percent_of_y(Operation& op);
void percent_difference(Operation& op);

}  // namespace velmor
