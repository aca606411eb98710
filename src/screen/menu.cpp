// The menu: a framed list chosen from with the cursor keys; Escape gives the first entry.
#include "screen/menu.h"

#include <algorithm>
#include <optional>

#include "screen/list_window.h"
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
// With this many entries the box's bottom, BoxTop + 1 + n, falls exactly on MenuBoxWidest.bottom.
constexpr int MostEntries = MenuBoxWidest.bottom - (BoxTop + 1);  // room for the bottom border

// The entries as a list window's lines: line i is entry i + 1, on row BoxTop + 1 + i.
class MenuEntries : public ListWindowContent {
 public:
  MenuEntries(const DialogView& view, const std::vector<std::string>& entries, Rect box)
      : view_(view), entries_(entries), box_(box) {}

  void open() override {
    TextScreen& screen = view_.screen;
    screen.fill(box_, view_.menu_cell);
    screen.frame(box_, view_.menu_attrib);
    write_clipped(screen, BoxTop, TitleColumn, entry(0), InsideRight);
  }

  // The entries have no fill of their own: the bar is the entry's text in the button's colours.
  void draw(const ScrolledList& list, bool bar_shown) override {
    TextScreen& screen = view_.screen;
    for (int i = 0; i < list.count(); ++i) {
      screen.set_attrib(bar_shown && i == list.selected() ? ButtonAttrib : view_.menu_attrib);
      write_clipped(screen, BoxTop + 1 + i, EntryColumn, entry(i + 1), InsideRight);
    }
  }

 private:
  std::string_view entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }

  const DialogView& view_;
  const std::vector<std::string>& entries_;
  Rect box_;
};

}  // namespace

int choose_from_menu(const DialogView& view, const std::vector<std::string>& entries) {
  // The caller can't tell Escape from a real choice of entry 1; choose_or_cancel keeps the two
  // apart.
  return choose_or_cancel(view, entries).value_or(1);
}

std::optional<int> choose_or_cancel(const DialogView& view,
                                    const std::vector<std::string>& entries) {
  if (entries.size() < 2) return 1;
  const int n = std::min(static_cast<int>(entries.size()) - 1, MostEntries);
  const Rect box{BoxTop, BoxLeft, BoxTop + 1 + n, BoxRight};
  MenuEntries content(view, entries, box);
  ScrolledList list(n, n);
  ListWindowShape shape(WindowKind::Menu);
  shape.box = box;
  shape.first_row = BoxTop + 1;
  shape.page = n;
  shape.bar_from_start = false;
  shape.reported_lines.assign(entries.begin(), entries.begin() + n + 1);
  const std::optional<int> chosen = run_list_window(view, shape, list, content);
  if (!chosen) return std::nullopt;
  return *chosen + 1;
}

}  // namespace velmor
