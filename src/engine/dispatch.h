// The frame around every operation: commit the typed text, run the key, move the stack, report.
#pragma once
#include <string>

#include "ops/operation.h"

namespace velmor {

// text is the entry line's mantissa (read, then rewritten as X's 20-place text).
double commit_and_dispatch(Calculator& calc, std::string& text, KeyCode key, bool& replace_x);
void run_operation(Calculator& calc, KeyCode key, std::string& description, Complex& x,
                   Complex& y, StackMove& move, bool& replace_x);

}  // namespace velmor
