// The stack window in the right frame: header, one line per position, scrolling, typed X.
#pragma once
#include <string_view>

#include "screen/screen_view.h"
#include "state/complex.h"

namespace velmor {

// Each drawing of values returns whether an integer format refused a value's text (it shows
// "0" then); the caller decides what that means, the calculator sets error code 12.
bool draw_stack_window(const ScreenView& view, int stack_index);
bool draw_stack_line(const ScreenView& view, const Complex& value, int position);
bool scroll_stack_up(const ScreenView& view);
bool scroll_stack_down(const ScreenView& view);
// The typed number on the stack's X line (row 23 from column 63), kept inside the window.
void draw_entry_line(const ScreenView& view, std::string_view mantissa, std::string_view exponent);

}  // namespace velmor
