// Two-variable statistics over stacks X and Y, shown in a results window.
#pragma once
#include "ops/operation.h"

namespace velmor {

void statistics(Operation& op);

}  // namespace velmor
