// ScrolledList: the highlight and the scrolling shared by the calculator's list windows.
#include "screen/scrolled_list.h"

#include <algorithm>

namespace velmor {

void ScrolledList::select(int i, int top) {
  if (count_ <= 0) return;
  selected_ = std::clamp(i, 0, last());
  top = std::clamp(std::min(top, selected_), 0, last());
  if (top < first_) first_ = top;
  if (selected_ >= first_ + rows_) first_ = selected_ - rows_ + 1;
  first_ = std::clamp(first_, 0, std::max(0, count_ - rows_));
}

std::optional<int> list_move_target(const ScrolledList& list, const InputEvent& input, int page) {
  int target = 0;
  if (input.kind == InputEvent::Kind::Wheel) {
    target = list.selected() + (input.wheel < 0 ? -1 : 1);
  } else if (input.kind == InputEvent::Kind::Key) {
    switch (input.key) {
      case keys::Up:
        target = list.selected() - 1;
        break;
      case keys::Down:
        target = list.selected() + 1;
        break;
      case keys::PageUp:
        target = list.selected() - page;
        break;
      case keys::PageDown:
        target = list.selected() + page;
        break;
      case keys::Home:
        target = 0;
        break;
      case keys::End:
        target = list.last();
        break;
      default:
        return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  // An empty list's last() is -1, and std::clamp needs an upper bound not below the lower, hence
  // the max.
  return std::clamp(target, 0, std::max(0, list.last()));
}

}  // namespace velmor
