// The stack window in the right frame: header, one line per position, scrolling, typed X.
#pragma once
#include <string_view>

#include "state/complex.h"

namespace velmor {

struct Calculator;

void draw_stack_window(Calculator& calc, int stack_index);
void draw_stack_line(Calculator& calc, const Complex& value, int position);
void scroll_stack_up(Calculator& calc);
void scroll_stack_down(Calculator& calc);
// The typed number on the stack's X line (row 23 from column 63), kept inside the window.
void draw_entry_line(Calculator& calc, std::string_view mantissa, std::string_view exponent);

}  // namespace velmor
