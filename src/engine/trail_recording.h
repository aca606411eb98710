// What each key adds to the trail, and the trail window on Ctrl-T with its recall into X.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "state/calculator.h"

namespace velmor {

struct KeyRow;

// A typed number went into X, as the key that ends it is dispatched: a line with its text as
// typed and X as its value. Enter ending it adds no line of its own: "3 Enter" is one line.
void note_typed_number(Calculator& calc, std::string_view typed);
// A pasted number went into X: a line with its text (blanks around it left out).
void note_pasted_number(Calculator& calc, std::string_view pasted);
// The frame around a dispatched key is done (row: the key's, nullptr for a key the table does
// not know). When an operation ran (ran): its description (the key's name when it has none),
// then X, or its message when it failed; a mode or view key's line has no value.
void note_dispatched(Calculator& calc, KeyCode key, const KeyRow* row, std::string_view description,
                     bool ran);
// Undo, redo or a recall from the trail changed X: its line with X as it is now.
void note_restored(Calculator& calc, std::string_view what);

// A run on the screen begins: the trail's next line is preceded by "Run started" and the date
// and time as the clock shows them, a line without a value; none when the local time cannot be
// had. Key mode's trail, kept in no file, has none, so the same keys always print the same trail.
void note_run_started(Calculator& calc);

// The trail window (Ctrl-T): Enter recalls the highlighted line's value into X as a recalled
// number (the stack lifts; one step of undo), Ctrl-C copies it as copying X does.
void open_trail(Calculator& calc);
// The trail's lines as the window shows them, the oldest first.
std::vector<std::string> trail_lines(const Calculator& calc);

}  // namespace velmor
