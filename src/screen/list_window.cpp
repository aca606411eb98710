// The list window: the one modal loop of the calculator's list windows.
#include "screen/list_window.h"

#include <cstdint>

namespace velmor {

namespace {

// The line a click on a screen cell reaches: inside the frame, on a line shown; nothing on the
// frame itself or beyond it.
std::optional<int> line_clicked(const ListWindowShape& shape, const ScrolledList& list,
                                ScreenPosition at) {
  // The side borders do not count as part of a line.
  if (at.column <= shape.box.left || at.column >= shape.box.right) return std::nullopt;
  const int row = at.row - shape.first_row;
  if (row < 0 || row >= list.rows()) return std::nullopt;
  const int line = list.first() + row;
  // A short list leaves rows below its last line, which hold nothing to click.
  if (line > list.last()) return std::nullopt;
  return line;
}

}  // namespace

std::optional<int> run_list_window(const DialogView& view, const ListWindowShape& shape,
                                   ScrolledList& list, ListWindowContent& content) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  screen.set_attrib(view.menu_attrib);
  // Must come before content.open, or the window's own drawing would be saved as what it covered.
  const std::vector<std::uint8_t> covered = screen.save(shape.box);
  content.open();
  view.platform.window_opened(shape.reported_as, shape.reported_lines);

  std::optional<int> chosen;
  bool open = true;
  bool bar_shown = shape.bar_from_start;
  // Enter, or a click on the highlighted line.
  const auto choose = [&] {
    // An empty list has -1 selected: the window may close, but no line is returned.
    if (content.choose(list.selected())) {
      if (list.selected() >= 0) chosen = list.selected();
      open = false;
    }
  };
  // The breaks below leave only a switch, so the window closes by clearing open.
  while (open) {
    content.draw(list, bar_shown);
    const InputEvent input = wait.next_input();
    switch (input.kind) {
      case InputEvent::Kind::Key:
        // The content sees each key first and can take even Enter, Escape or a move key for
        // itself.
        switch (content.take_key(list, input.key)) {
          case ListWindowContent::Taken::Kept:
            break;
          case ListWindowContent::Taken::Chosen:
            // Takes the highlighted line directly, without asking content.choose.
            chosen = list.selected();
            open = false;
            break;
          case ListWindowContent::Taken::Closed:
            open = false;
            break;
          case ListWindowContent::Taken::NotMine:
            if (const std::optional<int> target = list_move_target(list, input, shape.page)) {
              content.move_to(list, *target);
            } else if (input.key == keys::Enter) {
              choose();
            } else if (input.key == keys::Escape) {
              open = false;
            }
            break;
        }
        break;
      case InputEvent::Kind::Wheel:
        if (const std::optional<int> target = list_move_target(list, input, shape.page))
          content.move_to(list, *target);
        break;
      case InputEvent::Kind::Click: {
        const std::optional<int> line = line_clicked(shape, list, input.cell);
        if (!line || !content.clickable(*line)) break;
        // While the bar is hidden, a click on the selected line only highlights it; the next click
        // chooses it.
        if (bar_shown && *line == list.selected())
          choose();
        else
          content.select(list, *line);
        break;
      }
      case InputEvent::Kind::Paste:
      case InputEvent::Kind::MiddleClick:
        break;
    }
    // Any input that leaves the window open brings up the bar, even an ignored paste.
    bar_shown = true;
  }

  screen.restore(shape.box, covered);
  screen.set_attrib(view.main_attrib);
  view.platform.window_closed();
  return chosen;
}

}  // namespace velmor
