// Every area of the screen the calculator draws in, in one table of rectangles (inclusive).
#pragma once
#include <array>

#include "platform/text_screen.h"

namespace velmor {

// The two frames: the key map and the big digits on the left, the stack on the right.
inline constexpr Rect LeftFrame{0, 0, ScreenRows - 1, 61};
inline constexpr Rect RightFrame{0, 62, ScreenRows - 1, ScreenColumns - 1};

// The areas that change as the calculator runs.
inline constexpr Rect StackName{0, 63, 0, 69};        // "Stack X"
inline constexpr Rect StackPart{0, 71, 0, 74};        // "REAL" or "IMAG"
inline constexpr Rect StackFormatMark{0, 76, 0, 78};  // "HEX", "OCT", "BIN" or the border line
inline constexpr Rect StackWindow{1, 63, 23, 78};     // X on row 23; the "c" marks in column 78
inline constexpr Rect ClockLine{16, 37, 16, 60};
inline constexpr Rect ModeIndicator{17, 8, 17, 11};  // inside the "Mode" small key
inline constexpr Rect DescriptionLine{17, 46, 17, 60};
inline constexpr Rect BigDigits{19, 1, 23, 60};
inline constexpr Rect BigDigitMarks{24, 1, 24, 60};  // points and commas in the bottom border
inline constexpr Rect ProgramMark{0, 48, 0, 57};     // "REC 3" in the title bar while recording

inline constexpr std::array<Rect, 10> ChangingAreas{
    StackName,     StackPart,       StackFormatMark, StackWindow,   ClockLine,
    ModeIndicator, DescriptionLine, BigDigits,       BigDigitMarks, ProgramMark};

// The windows over the main screen; each gives back the cells it covered.
inline constexpr Rect MessageBoxArea{9, 18, 16, 60};
inline constexpr Rect PromptBox{10, 18, 15, 60};
// The menu's box grows downward with its entries, its bottom border at row 24 at most.
inline constexpr Rect MenuBoxWidest{3, 20, ScreenRows - 1, 50};

}  // namespace velmor
