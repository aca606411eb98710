// The menu: a framed list chosen from with the cursor keys; Escape gives the first entry.
#include "screen/menu.h"

#include <algorithm>
#include <optional>

#include "screen/message_box.h"
#include "screen/screen_areas.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int BoxTop = MenuBoxWidest.top;
constexpr int BoxLeft = MenuBoxWidest.left;
constexpr int BoxRight = MenuBoxWidest.right;
constexpr int InsideRight = BoxRight - 1;
constexpr int EntryColumn = 21;
constexpr int TitleColumn = 25;
constexpr int MostEntries = MenuBoxWidest.bottom - (BoxTop + 1);  // room for the bottom border

}  // namespace

int choose_from_menu(const DialogView& view, const std::vector<std::string>& entries) {
  return choose_or_cancel(view, entries).value_or(1);
}

std::optional<int> choose_or_cancel(const DialogView& view,
                                    const std::vector<std::string>& entries) {
  if (entries.size() < 2) return 1;
  const int n = std::min(static_cast<int>(entries.size()) - 1, MostEntries);
  TextScreen& screen = view.screen;
  const Rect box{BoxTop, BoxLeft, BoxTop + 1 + n, BoxRight};
  const auto entry = [&](int i) -> std::string_view {
    return entries[static_cast<std::size_t>(i)];
  };

  DialogWait wait(view, DialogWait::CountedAsWindow);
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(box);
  screen.fill(box, view.menu_cell);
  screen.frame(box, view.menu_attrib);
  write_clipped(screen, BoxTop, TitleColumn, entry(0), InsideRight);
  for (int i = 1; i <= n; ++i)
    write_clipped(screen, BoxTop + i, EntryColumn, entry(i), InsideRight);
  view.platform.window_opened(WindowKind::Menu, {entries.begin(), entries.begin() + n + 1});

  int s = 1;
  int h = 1;
  bool done = false;
  bool cancelled = false;
  bool highlighted = false;  // the bar is first drawn after the first key
  while (!done) {
    const InputEvent input = wait.next_input();
    switch (input.kind) {
      case InputEvent::Kind::Wheel:
        s = input.wheel < 0 ? std::max(s - 1, 1) : std::min(s + 1, n);
        break;
      case InputEvent::Kind::Click: {
        // A click highlights an entry; a click on the highlighted entry accepts it.
        const ScreenPosition at = input.cell;
        const int i = at.row - BoxTop;
        if (i >= 1 && i <= n && at.column > BoxLeft && at.column < BoxRight) {
          if (highlighted && i == s) done = true;
          s = i;
        }
        break;
      }
      case InputEvent::Kind::Paste:
      case InputEvent::Kind::MiddleClick:
        break;
      case InputEvent::Kind::Key:
        switch (input.key) {
          case keys::Enter:
            done = true;
            break;
          case keys::Escape:
            done = cancelled = true;
            break;
          case keys::Up:
            s = std::max(s - 1, 1);
            break;
          case keys::Down:
            s = std::min(s + 1, n);
            break;
          case keys::Home:
          case keys::PageUp:
            s = 1;
            break;
          case keys::End:
          case keys::PageDown:
            s = n;
            break;
          default:
            break;
        }
        break;
    }
    screen.set_attrib(view.menu_attrib);
    write_clipped(screen, BoxTop + h, EntryColumn, entry(h), InsideRight);
    screen.set_attrib(ButtonAttrib);
    write_clipped(screen, BoxTop + s, EntryColumn, entry(s), InsideRight);
    h = s;
    highlighted = true;
  }

  screen.restore(box, covered);
  screen.set_attrib(view.main_attrib);
  view.platform.window_closed();
  if (cancelled) return std::nullopt;
  return s;
}

}  // namespace velmor
