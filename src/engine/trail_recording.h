// What each key adds to the trail, and the trail window on Ctrl-T with its recall into X.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "state/calculator.h"

namespace velmor {

// A number typed or pasted went into X: a line with its text as typed (blanks around it left
// out) and X as its value.
void note_entered_number(Calculator& calc, std::string_view typed);
// An operation ran and the frame around it is done: its description (the key's name when it
// has none), then X, or its message when it failed; a mode or view key's line has no value.
void note_operation(Calculator& calc, KeyCode key, std::string_view description);
// Undo, redo or a recall from the trail changed X: its line with X as it is now.
void note_restored(Calculator& calc, std::string_view what);

// The trail window (Ctrl-T): Enter recalls the highlighted line's value into X as a recalled
// number (the stack lifts; one step of undo), Ctrl-C copies it as copying X does.
void open_trail(Calculator& calc);
// The trail's lines as the window shows them, the oldest first.
std::vector<std::string> trail_lines(const Calculator& calc);

}  // namespace velmor
