// The control functions: the keys that work on the whole calculator rather than on X (help,
// redraw, undo, redo, copy, the constants window); their rows are in the key table.
#pragma once
#include "state/calculator.h"

namespace velmor {

// Undo: while a number is typed, abandons it; otherwise the last change undone.
void undo_key(Calculator& calc);
// Redo; refused while a number is typed, which would be lost.
void redo_key(Calculator& calc);
// Copies X's shown part as the text that reads back the same.
void copy_x(Calculator& calc);
// Ctrl-L: the whole screen drawn again.
void redraw(Calculator& calc);
// Ctrl-K: the constants window; the constant chosen goes into X as pi does.
void constants(Calculator& calc);
// F1 and ?: the help window; it changes nothing.
void help(Calculator& calc);

}  // namespace velmor
