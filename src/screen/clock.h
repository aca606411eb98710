// The clock line: the date and time in the 24 cells at row 16, column 37.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "screen/screen_areas.h"
#include "screen/screen_view.h"

namespace velmor {

inline constexpr int ClockRow = ClockLine.top;
inline constexpr int ClockColumn = ClockLine.left;
inline constexpr int ClockWidth = ClockLine.right - ClockLine.left + 1;

// "Www Mmm dd hh:mm:ss yyyy" with English names whatever the locale: 24 characters.
std::string clock_text(const std::tm& local);

// Writes text into the clock's cells in the main colours, blank-padded or cut to its 24 cells;
// the cursor and the current attribute are left as they were.
void draw_clock(const ScreenView& view, std::string_view text);

}  // namespace velmor
