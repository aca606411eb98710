// The frame around every operation: commit the typed text, run the key, move the stack, report.
#pragma once
#include <string>

#include "ops/operation.h"

namespace velmor {

// text is the entry line's mantissa (read, then rewritten as X's 20-place text).
double commit_and_dispatch(Calculator& calc, std::string& text, KeyCode key, bool& replace_x);
// Shows what the operation changed, as it returns: the whole stack window, the angle mode, and
// the two-second glimpses it asked for.
void repaint_changes(const Operation& op);
// Saves last X, runs the key's operation on op (if it has one) and repaints what it changed.
void run_operation(Operation& op);

}  // namespace velmor
