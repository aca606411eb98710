// Not built yet: removed when these operations land.
#include "ops/arithmetic.h"

namespace velmor {

void add_xy(Operation&) {}
void subtract_yx(Operation&) {}
void multiply_xy(Operation&) {}
void divide_yx(Operation&) {}
void change_sign(Operation&) {}
void absolute_value(Operation&) {}
void reciprocal(Operation&) {}
void square_root(Operation&) {}
void square_x(Operation&) {}
void percent_of_y(Operation&) {}
void percent_difference(Operation&) {}

}  // namespace velmor
