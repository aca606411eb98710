// The frame around every operation: commit the typed text, run the key, move the stack, report.
#pragma once
#include <functional>
#include <string>

#include "engine/key_table.h"
#include "ops/operation.h"

namespace velmor {

// An operation that carries a choice made before its key reached the frame (the constant picked
// in its window), run in place of the key's table row.
struct ChosenOperation {
  bool lifts;                           // the stack lifts before it runs, as for pi
  std::function<void(Operation&)> run;  // appends its description and computes on op
};

// text is the entry line's mantissa (read, then rewritten as X's 20-place text). chosen, when
// given, is the key's operation instead of its table row.
double commit_and_dispatch(Calculator& calc, std::string& text, KeyCode key, bool& replace_x,
                           const ChosenOperation* chosen = nullptr);
// A key that is no entry character, through that frame on the entry line: the typed number
// stored first, then the key, each a step of undo when it changed something.
void dispatch_key(Calculator& calc, KeyCode key, const ChosenOperation* chosen = nullptr);
// Shows what the operation changed, as it returns: the whole stack window, the angle mode, and
// the two-second glimpses it asked for.
void repaint_changes(Calculator& calc, const Operation& op);
// One row's operation on op: its description and stack move, the operation, then the repaints
// it asked for.
void run_entry(Calculator& calc, Operation& op, const KeyRow& row);

}  // namespace velmor
