// The changing areas: the stack window, the angle mode, X in block digits, the description.
#pragma once
#include <string>
#include <string_view>

#include "state/complex.h"

namespace velmor {

struct Calculator;

void draw_stack_window(Calculator& calc, int stack_index);
void draw_stack_line(Calculator& calc, const Complex& value, int position);
void scroll_stack_up(Calculator& calc);
void scroll_stack_down(Calculator& calc);
void draw_angle_mode(Calculator& calc);
void draw_big_number(Calculator& calc, std::string_view mantissa, std::string_view exponent);
void draw_description(Calculator& calc, std::string_view text);
// The typed number on the stack's X line (row 23 from column 63), kept inside the window.
void draw_entry_line(Calculator& calc, std::string_view mantissa, std::string_view exponent);

}  // namespace velmor
