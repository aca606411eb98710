// The help window: what the labels mean, how numbers are typed, the keys on no label, the files.
#pragma once
#include <array>
#include <string_view>

#include "platform/text_screen.h"
#include "screen/dialog_view.h"

namespace velmor {

// Rows 1 to 22: the window fits the screen and stays off row 24, which an 80 x 24 terminal
// does not show.
inline constexpr Rect HelpBox{1, 2, 22, 77};
inline constexpr int HelpTextColumn = HelpBox.left + 2;
inline constexpr std::array<std::string_view, 20> HelpLines = {
    "Each key box has three labels: the top one is Shift+key, the middle one",
    "the key alone, the bottom one Alt+key. Ctrl-A, Ctrl-B, Ctrl-D, Ctrl-F",
    "and Ctrl-5 run the operations of a, b, d, f and %, also in hexadecimal,",
    "where a to f are digits. A click on a label runs its key.",
    "",
    "Numbers: type the digits and \".\", then Enter or an operation key.",
    "Exponent: e, then its digits (1.5e3 is 1500). Negative: y or l while",
    "typing turns the sign of the number, or of the exponent after e.",
    "Complex: the real part, Alt-R (IMAG), the imaginary part, Alt-R (REAL).",
    "Enter copies X into Y, and the next number typed replaces X instead of",
    "lifting the stack; so does Del, which clears X. Backspace rubs out the",
    "last character typed. A pasted number goes into X as if typed.",
    "",
    "Keys on no label:  Ctrl-Z undo    Ctrl-Y redo    Ctrl-C copy X",
    "                   Ctrl-L redraw  F1 or ? help   Escape quits and saves",
    "                   Ctrl-K constants of physics (CODATA 2018) and maths",
    "Files, in the current directory: VELMOR.INI keeps the settings; the",
    "four stacks, registers and last x are kept in VELMOR.STK.",
    "",
    "Any key or a click closes this window.",
};

// Shows the help window over the screen until a key or a click, then gives back what it
// covered. Changes nothing else.
void show_help(const DialogView& view);

}  // namespace velmor
