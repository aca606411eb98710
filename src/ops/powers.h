// y to the x, e to the x, 10 to the x and the two logarithms.
#pragma once
#include "ops/operation.h"

namespace velmor {

void power_y_to_x(Operation& op);
void exp_x(Operation& op);
void ten_to_x(Operation& op);
void natural_log(Operation& op);
void log10_x(Operation& op);

}  // namespace velmor
