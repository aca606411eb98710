// Not built yet: removed when these operations land.
#include "ops/powers.h"

namespace velmor {

void power_y_to_x(Operation&) {}
void exp_x(Operation&) {}
void ten_to_x(Operation&) {}
void natural_log(Operation&) {}
void log10_x(Operation&) {}

}  // namespace velmor
