// ScrolledList: a highlighted line in a list shown a window's rows at a time, and the moves of it.
#pragma once
#include <optional>

#include "platform/input_event.h"

namespace velmor {

// The highlighted line and the first line shown, both from 0, of a list of count lines shown in
// rows rows. Every move keeps the highlight inside the list and in sight.
class ScrolledList {
 public:
  ScrolledList(int count, int rows) : count_(count), rows_(rows), selected_(count > 0 ? 0 : -1) {}

  int count() const { return count_; }
  int rows() const { return rows_; }
  int selected() const { return selected_; }  // -1 when the list is empty
  int first() const { return first_; }
  int last() const { return count_ - 1; }
  bool more_above() const { return first_ > 0; }
  bool more_below() const { return first_ + rows_ < count_; }

  // Highlights line i, kept in the list, and scrolls the least that shows it together with the
  // lines from top (at most i) on. An empty list has nothing to highlight.
  void select(int i) { select(i, i); }
  void select(int i, int top);

 private:
  int count_;
  int rows_;
  int selected_;  // -1 in an empty list
  int first_ = 0;
};

// The line Up, Down, PgUp, PgDn (by page lines), Home, End or a wheel turn moves the highlight
// to, kept in the list; nothing for any other input.
std::optional<int> list_move_target(const ScrolledList& list, const InputEvent& input, int page);

}  // namespace velmor
