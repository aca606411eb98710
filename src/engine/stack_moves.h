// push_value and drop_stack: the stack primitives with the stack window's scroll after them.
#pragma once
#include "state/calculator.h"

namespace velmor {

void push_value(Calculator& calc, Complex v);
void drop_stack(Calculator& calc);

}  // namespace velmor
