// The trail window: a framed, scrolled list with a highlight bar, over the key map.
#include "screen/trail_window.h"

#include <string_view>

#include "screen/message_box.h"
#include "screen/screen_text.h"
#include "screen/scrolled_list.h"

namespace velmor {

namespace {

constexpr int FirstRow = TrailBox.top + 1;
constexpr int InsideLeft = TrailBox.left + 1;
constexpr int InsideRight = TrailBox.right - 1;
constexpr int TextColumn = InsideLeft + 1;
constexpr int TitleColumn = TrailBox.left + 3;
constexpr std::string_view Title = " Trail ";
constexpr std::string_view Keys = " Enter recalls  Ctrl-C copies  Esc closes ";
constexpr std::string_view Empty = "Nothing has been done yet.";

class TrailView {
 public:
  TrailView(const DialogView& view, const std::vector<TrailWindowLine>& lines)
      : view_(view),
        lines_(lines),
        count_(static_cast<int>(lines.size())),
        list_(count_, TrailRows) {
    list_.select(list_.last());
  }

  int chosen() const { return list_.selected(); }
  bool chosen_has_value() const {
    return chosen() >= 0 && lines_[static_cast<std::size_t>(chosen())].has_value;
  }
  // Moves the highlight to line i (kept in the trail), scrolling it into sight.
  void choose(int i) { list_.select(i); }
  // Where a navigation key or the wheel moves the highlight; a page is a whole window.
  std::optional<int> move_target(const InputEvent& input) const {
    return list_move_target(list_, input, TrailRows);
  }
  // The line shown at a screen row; -1 when none is there.
  int line_at(int row) const {
    const int i = list_.first() + row - FirstRow;
    return row >= FirstRow && row < FirstRow + TrailRows && i < count_ ? i : -1;
  }

  void draw() const {
    TextScreen& screen = view_.screen;
    screen.set_attrib(view_.menu_attrib);
    screen.fill(Rect{FirstRow, InsideLeft, FirstRow + TrailRows - 1, InsideRight}, view_.menu_cell);
    if (count_ == 0) write_clipped(screen, FirstRow, TextColumn, Empty, InsideRight - 1);
    for (int row = 0; row < TrailRows && list_.first() + row < count_; ++row) {
      const int i = list_.first() + row;
      const bool highlighted = i == chosen();
      const std::uint8_t attrib = highlighted ? ButtonAttrib : view_.menu_attrib;
      screen.set_attrib(attrib);
      if (highlighted)
        screen.fill(Rect{FirstRow + row, InsideLeft, FirstRow + row, InsideRight},
                    Cell{0x20, attrib});
      write_clipped(screen, FirstRow + row, TextColumn, lines_[static_cast<std::size_t>(i)].text,
                    InsideRight - 1);
    }
    screen.set_attrib(view_.menu_attrib);
    // Which line is highlighted, at the right of the top border.
    const std::string place =
        count_ == 0 ? std::string()
                    : " " + std::to_string(chosen() + 1) + " of " + std::to_string(count_) + " ";
    screen.frame(TrailBox, view_.menu_attrib);
    write_clipped(screen, TrailBox.top, TitleColumn, Title, InsideRight);
    write_clipped(screen, TrailBox.top, InsideRight - 1 - static_cast<int>(place.size()), place,
                  InsideRight);
    write_clipped(screen, TrailBox.bottom, TitleColumn, Keys, InsideRight);
  }

 private:
  const DialogView& view_;
  const std::vector<TrailWindowLine>& lines_;
  int count_;
  ScrolledList list_;
};

}  // namespace

std::optional<std::size_t> show_trail(const DialogView& view,
                                      const std::vector<TrailWindowLine>& lines,
                                      const std::function<bool(std::size_t)>& copy) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  const std::vector<std::uint8_t> covered = screen.save(TrailBox);
  TrailView trail(view, lines);
  std::optional<std::size_t> recalled;
  bool open = true;
  // Enter on the highlighted line: recalled when it has a value, a tone when not.
  const auto recall = [&] {
    if (trail.chosen_has_value()) {
      recalled = static_cast<std::size_t>(trail.chosen());
      open = false;
    } else {
      view.platform.sound(RefusalTone);
    }
  };
  while (open) {
    trail.draw();
    const InputEvent input = wait.next_input();
    if (const std::optional<int> target = trail.move_target(input)) {
      trail.choose(*target);
      continue;
    }
    switch (input.kind) {
      case InputEvent::Kind::Click: {
        const int i = trail.line_at(input.cell.row);
        const bool inside = input.cell.column >= InsideLeft && input.cell.column <= InsideRight;
        if (i < 0 || !inside) break;
        if (i == trail.chosen())
          recall();
        else
          trail.choose(i);
        break;
      }
      case InputEvent::Kind::Wheel:  // a move, taken above
      case InputEvent::Kind::Paste:
      case InputEvent::Kind::MiddleClick:
        break;
      case InputEvent::Kind::Key:
        switch (input.key) {
          case keys::Enter:
            recall();
            break;
          case keys::Escape:
          case keys::CtrlT:
            open = false;
            break;
          case keys::CtrlC:
            if (!trail.chosen_has_value() || !copy(static_cast<std::size_t>(trail.chosen())))
              view.platform.sound(RefusalTone);
            break;
          default:
            break;
        }
        break;
    }
  }
  screen.restore(TrailBox, covered);
  screen.set_attrib(view.main_attrib);
  return recalled;
}

}  // namespace velmor
