// The trail window: the trail's lines over the key map, the newest at the bottom, one highlighted.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "screen/dialog_view.h"
#include "screen/help_window.h"

namespace velmor {

// Where the help window is: it fits every screen the calculator draws, 80 x 24 too.
inline constexpr Rect TrailBox = HelpBox;
// The rows of lines inside the frame, and the search line under them.
inline constexpr int TrailRows = TrailBox.bottom - TrailBox.top - 2;
inline constexpr int TrailSearchRow = TrailBox.bottom - 1;

struct TrailWindowLine {
  std::string text;
  bool has_value = false;  // Enter recalls it and Ctrl-C copies it; on a line without, a tone
};

// The keys that go to the search: digits, letters, '.', '-' and '+'.
bool is_trail_search_key(KeyCode key);
// Whether line holds text, letters in either case.
bool trail_line_holds(std::string_view line, std::string_view text);
// The first line from index from on, going by step (-1 older, +1 newer), that holds text; -1
// when none does.
int find_trail_line(const std::vector<TrailWindowLine>& lines, std::string_view text, int from,
                    int step);

// Shows lines (the oldest first) until Enter on a line with a value, Escape or Ctrl-T, then
// gives back what it covered. Up, Down, PgUp, PgDn, Home, End, the wheel and a click move the
// highlight (a click on the highlighted line is Enter); Ctrl-C calls copy with the highlighted
// line's index and stays open, saying on the search line where the copy went (with a tone when
// it could go nowhere). A search key typed adds to the search line at the window's foot and
// highlights the newest line holding it; while there is a search, Up and Down go to the next older
// or newer line holding it, Backspace edits it and Escape clears it (a second Escape closes).
// Returns the index Enter chose, or nullopt when closed.
std::optional<std::size_t> show_trail(const DialogView& view,
                                      const std::vector<TrailWindowLine>& lines,
                                      const std::function<CopyOutcome(std::size_t)>& copy);

}  // namespace velmor
