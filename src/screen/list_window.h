// The list window: the one modal loop of the menu, the results window, the constants window and
// the trail window, around the ScrolledList they share.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/key_code.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "screen/dialog_view.h"
#include "screen/scrolled_list.h"

namespace velmor {

// What stays the same while a list window is open.
struct ListWindowShape {
  explicit ListWindowShape(WindowKind kind) : reported_as(kind) {}

  Rect box{};         // the cells saved when it opens and given back when it closes
  int first_row = 0;  // the screen row of the first line shown
  int page = 1;       // the lines PgUp and PgDn move the highlight
  // false: the highlight is first drawn after the first input, and a click on a line before
  // then only highlights it (the menu, whose first entry is the answer to Escape).
  bool bar_from_start = true;
  // What the window is as the platform is told of it with its text (key mode prints it).
  WindowKind reported_as;
  std::vector<std::string> reported_lines;
};

// What makes one list window what it is: its drawing, its lines and its own keys.
class ListWindowContent {
 public:
  // What a key of the window's own did.
  enum class Taken { NotMine, Kept, Chosen, Closed };

  virtual ~ListWindowContent() = default;
  // Draws, once after the box is saved, what never changes while it is open.
  virtual void open() {}
  // Draws the lines and whatever else follows them; the highlight only when bar_shown.
  virtual void draw(const ScrolledList& list, bool bar_shown) = 0;
  // Whether a click can highlight line i (a group's title cannot).
  virtual bool clickable(int /*line*/) const { return true; }
  // Highlights line i, scrolled into sight (a click).
  virtual void select(ScrolledList& list, int line) { list.select(line); }
  // Moves the highlight towards line target (a move key or the wheel).
  virtual void move_to(ScrolledList& list, int target) { select(list, target); }
  // Enter or a click on the highlighted line (-1 in an empty list): true closes the window
  // with it chosen; false keeps the window open (after a tone, say).
  virtual bool choose(int /*line*/) { return true; }
  // A key, before the window's own moves, Enter and Escape: what it did, or NotMine.
  virtual Taken take_key(ScrolledList& /*list*/, KeyCode /*key*/) { return Taken::NotMine; }
};

// Shows the window until a line is chosen or it is closed, then gives back what it covered and
// leaves the main attribute current. The move keys and the wheel move the highlight, a click
// inside the frame highlights a line and a click on the highlighted one chooses it, Enter
// chooses, Escape closes; content's own keys come first. Returns the line chosen.
std::optional<int> run_list_window(const DialogView& view, const ListWindowShape& shape,
                                   ScrolledList& list, ListWindowContent& content);

}  // namespace velmor
