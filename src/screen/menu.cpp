// The menu: a framed list chosen from with the cursor keys; Escape gives the first entry.
#include <algorithm>
#include <optional>

#include "core/calculator.h"
#include "core/key_reader.h"
#include "screen/dialogs.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int BoxTop = 3;
constexpr int BoxLeft = 20;
constexpr int BoxRight = 50;
constexpr int InsideRight = BoxRight - 1;
constexpr int EntryColumn = 21;
constexpr int TitleColumn = 25;
constexpr int MostEntries = ScreenRows - 1 - (BoxTop + 1);  // the bottom border stays on row 24
constexpr std::uint8_t HighlightAttrib = 0x70;

}  // namespace

int choose_from_menu(Calculator& calc, const std::vector<std::string>& entries) {
  return choose_or_cancel(calc, entries).value_or(1);
}

std::optional<int> choose_or_cancel(Calculator& calc, const std::vector<std::string>& entries) {
  if (entries.size() < 2) return 1;
  const int n = std::min(static_cast<int>(entries.size()) - 1, MostEntries);
  TextScreen& screen = calc.screen;
  const Rect box{BoxTop, BoxLeft, BoxTop + 1 + n, BoxRight};
  const auto entry = [&](int i) -> std::string_view { return entries[static_cast<std::size_t>(i)]; };

  ++calc.run.dialog_depth;
  screen.set_attrib(calc.menu_attrib());
  const std::vector<std::uint8_t> covered = screen.save(box);
  screen.fill(box, calc.menu_cell);
  screen.frame(box, calc.menu_attrib());
  write_clipped(screen, BoxTop, TitleColumn, entry(0), InsideRight);
  for (int i = 1; i <= n; ++i) write_clipped(screen, BoxTop + i, EntryColumn, entry(i), InsideRight);

  int s = 1;
  int h = 1;
  bool done = false;
  bool cancelled = false;
  bool highlighted = false;  // the bar is first drawn after the first key
  while (!done) {
    switch (read_key(calc)) {
      case keys::Enter: done = true; break;
      case keys::Escape: done = cancelled = true; break;
      case keys::Up:
      case keys::WheelUp: s = std::max(s - 1, 1); break;
      case keys::Down:
      case keys::WheelDown: s = std::min(s + 1, n); break;
      case keys::MouseClick: {
        // A click highlights an entry; a click on the highlighted entry accepts it.
        const ScreenPosition at = calc.platform.last_click();
        const int i = at.row - BoxTop;
        if (i >= 1 && i <= n && at.column > BoxLeft && at.column < BoxRight) {
          if (highlighted && i == s) done = true;
          s = i;
        }
        break;
      }
      case keys::Home:
      case keys::PageUp: s = 1; break;
      case keys::End:
      case keys::PageDown: s = n; break;
      default: break;
    }
    screen.set_attrib(calc.menu_attrib());
    write_clipped(screen, BoxTop + h, EntryColumn, entry(h), InsideRight);
    screen.set_attrib(HighlightAttrib);
    write_clipped(screen, BoxTop + s, EntryColumn, entry(s), InsideRight);
    h = s;
    highlighted = true;
  }

  screen.restore(box, covered);
  screen.set_attrib(calc.main_attrib());
  --calc.run.dialog_depth;
  if (cancelled) return std::nullopt;
  return s;
}

}  // namespace velmor
