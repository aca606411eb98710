// The program mark: a few cells of the top border that say a recording is under way.
#include "screen/program_mark.h"

#include <string>

#include "screen/screen_areas.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {
constexpr char BorderLine = '\xC4';  // the frame's top border
}

void draw_program_mark(const ScreenView& view, std::string_view text) {
  if (!view.shown) return;
  TextScreen& screen = view.screen;
  constexpr Rect Mark = ProgramMark;
  std::string cells(static_cast<std::size_t>(Mark.right - Mark.left + 1), BorderLine);
  if (!text.empty()) cells.replace(0, text.size() + 2, " " + std::string(text) + " ");
  screen.set_attrib(view.main_attrib());
  write_clipped(screen, Mark.top, Mark.left, cells, Mark.right);
}

}  // namespace velmor
