// The trail window: the trail's lines over the key map, the newest at the bottom, one highlighted.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "screen/dialog_view.h"
#include "screen/help_window.h"

namespace velmor {

// Where the help window is: it fits every screen the calculator draws, 80 x 24 too.
inline constexpr Rect TrailBox = HelpBox;
// The rows of lines inside the frame.
inline constexpr int TrailRows = TrailBox.bottom - TrailBox.top - 1;

struct TrailWindowLine {
  std::string text;
  bool has_value = false;  // Enter recalls it and Ctrl-C copies it; on a line without, a tone
};

// Shows lines (the oldest first) until Enter on a line with a value, Escape or Ctrl-T, then
// gives back what it covered. Up, Down, PgUp, PgDn, Home, End, the wheel and a click move the
// highlight (a click on the highlighted line is Enter); Ctrl-C calls copy with the highlighted
// line's index and stays open, with a tone when copy says it could not. Returns the index
// Enter chose, or nullopt when closed.
std::optional<std::size_t> show_trail(const DialogView& view,
                                      const std::vector<TrailWindowLine>& lines,
                                      const std::function<bool(std::size_t)>& copy);

}  // namespace velmor
