// The keys that ask without changing anything (X again, the stack, the modes, what a key does),
// and the texts the line front end makes its lines of; said through Platform::say.
#pragma once
#include <string>

#include "platform/key_code.h"

namespace velmor {

struct Calculator;

// X as the stack window shows it, blanks trimmed (read from the screen model).
std::string shown_x_text(const Calculator& calc);
// The description line as it stands, trailing blanks trimmed; empty when none is shown.
std::string shown_description(const Calculator& calc);
// The program mark of the title bar ("REC 3" while recording), blanks trimmed.
std::string shown_program_mark(const Calculator& calc);
// "REAL" or "IMAG" as the stack window's header shows it (the other while I shows that part).
std::string shown_stack_part(const Calculator& calc);
// "Stack Y: 3 entries, x 2.0000": the stack now current, its depth and its X.
std::string stack_switch_line(const Calculator& calc);
// "Stack X, 3 entries: 2.0000, 7.5000, 41.5000": the current stack from its top down to X.
std::string stack_reading(const Calculator& calc);
// "Degrees, Fixed point 4 places, Stack X, REAL": the angle mode, the number format, the
// stack and the part shown.
std::string mode_line(const Calculator& calc);
// "s: Sine. S: Statistics. Alt-s: Arc Sine x.": the three operations of the key's cap (the
// key alone where it has no cap on the key map), by their descriptions.
std::string key_explanation(KeyCode key);

// The asking keys' control functions: each says its line and changes nothing.
void say_x_again(Calculator& calc);
void read_stack_out(Calculator& calc);
void say_modes(Calculator& calc);
// Reads one more key (through the key source, so a recording keeps it) and says what it does;
// nothing where the front end says no lines.
void explain_next_key(Calculator& calc);

}  // namespace velmor
