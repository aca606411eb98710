// The trail window: a framed, scrolled list with a highlight bar and a search line, over the key
// map.
#include "screen/trail_window.h"

#include <string_view>

#include "numtext/character_classes.h"
#include "screen/list_window.h"
#include "screen/message_box.h"
#include "screen/screen_text.h"
#include "screen/scrolled_list.h"

namespace velmor {

namespace {

// Lines of text fill the rows from here down; the search line sits below them at TrailSearchRow,
// inside the same frame.
constexpr int FirstRow = TrailBox.top + 1;
constexpr int InsideLeft = TrailBox.left + 1;
constexpr int InsideRight = TrailBox.right - 1;
// Text starts one cell inside the frame, and the writes below stop at InsideRight - 1, so the
// highlight bar shows a blank cell at each end.
constexpr int TextColumn = InsideLeft + 1;
constexpr int TitleColumn = TrailBox.left + 3;
constexpr std::string_view Title = " Trail ";
constexpr std::string_view Keys = " Enter recalls  Ctrl-C copies  Esc closes ";
constexpr std::string_view Empty = "Nothing has been done yet.";
constexpr std::string_view SearchHint = "Type digits or letters to search the trail";
constexpr std::string_view SearchLabel = "Search: ";
constexpr std::string_view NotFound = "  not found";
constexpr std::string_view SearchKeys = "\x18\x19 older/newer  Esc clears";
// Where a copy went, said at the right of the search line until the next key: the description
// line that says it for X is under the window.
constexpr std::string_view LineCopied = "Line copied";
constexpr std::string_view LineSentToTerminal = "Line sent to term";
constexpr std::string_view NoClipboard = "No clipboard";
static_assert(LineSentToTerminal.size() <= SearchKeys.size() &&
                  LineCopied.size() <= SearchKeys.size() && NoClipboard.size() <= SearchKeys.size(),
              "what a copy says fits where the search keys are");
// The longest search: it, its label and "not found" stay clear of the keys at the right.
constexpr std::size_t LongestSearch = 24;
// The longest left part is 8 + 24 + 11 = 43 cells. The comparison is strict, so at least one blank
// column stays before the text at the right.
static_assert(TextColumn + static_cast<int>(SearchLabel.size() + LongestSearch + NotFound.size()) <
                  InsideRight - static_cast<int>(SearchKeys.size()),
              "the search line's parts do not overlap");

// The trail's part of the list window: it decides what the keys do and draws the box, while
// run_list_window runs the loop. The ScrolledList belongs to the caller and is passed in; only the
// search and the last copy's message are kept here.
class TrailView : public ListWindowContent {
 public:
  TrailView(const DialogView& view, const std::vector<TrailWindowLine>& lines,
            const std::function<CopyOutcome(std::size_t)>& copy)
      : view_(view), lines_(lines), count_(static_cast<int>(lines.size())), copy_(copy) {}

  // Enter on a line: recalled when it has a value, a tone when not.
  bool choose(int line) override {
    if (has_value(line)) return true;
    view_.platform.sound(RefusalTone);
    return false;
  }

  Taken take_key(ScrolledList& list, KeyCode key) override {
    // Cleared ahead of the switch, because the Ctrl-C case sets it again for the draw that
    // follows.
    copy_said_ = {};
    switch (key) {
      case keys::CtrlT:
        return Taken::Closed;
      case keys::CtrlC:
        // This also catches the empty list, whose selected() is -1 and must not reach the cast to
        // std::size_t below.
        if (!has_value(list.selected())) {
          view_.platform.sound(RefusalTone);
          return Taken::Kept;
        }
        switch (copy_(static_cast<std::size_t>(list.selected()))) {
          case CopyOutcome::Taken:
            copy_said_ = LineCopied;
            break;
          case CopyOutcome::SentToTerminal:
            copy_said_ = LineSentToTerminal;
            break;
          case CopyOutcome::NoClipboard:
            view_.platform.sound(RefusalTone);
            copy_said_ = NoClipboard;
            break;
        }
        return Taken::Kept;
      case keys::Escape:
        // Escape works in two stages: with a search typed it only clears that and leaves the
        // highlight where it is; with none it is passed back as not handled here.
        if (search_.empty()) return Taken::NotMine;
        search_.clear();
        found_ = true;
        return Taken::Kept;
      case keys::Backspace:
        if (!search_.empty()) {
          // A shorter search can match newer lines, so the search starts again from the newest and
          // any steps made with Up or Down are lost.
          search_.pop_back();
          search_from_newest(list);
        }
        return Taken::Kept;
      case keys::Up:
      case keys::Down: {
        if (search_.empty()) return Taken::NotMine;
        const int step = key == keys::Up ? -1 : 1;
        const int next = find_trail_line(lines_, search_, list.selected() + step, step);
        if (next < 0)
          view_.platform.sound(RefusalTone);
        else
          list.select(next);
        return Taken::Kept;
      }
      default:
        if (!is_trail_search_key(key)) return Taken::NotMine;
        // Equality is enough, since the search grows only here, by one character at a time.
        if (search_.size() == LongestSearch) {
          view_.platform.sound(RefusalTone);
          return Taken::Kept;
        }
        search_ += static_cast<char>(key);
        search_from_newest(list);
        return Taken::Kept;
    }
  }

  void draw(const ScrolledList& list, bool /*bar_shown*/) override {
    TextScreen& screen = view_.screen;
    screen.set_attrib(view_.menu_attrib);
    // Clears the list rows and the search line together, so nothing of a longer earlier text is
    // left behind.
    screen.fill(Rect{FirstRow, InsideLeft, TrailSearchRow, InsideRight}, view_.menu_cell);
    if (count_ == 0) write_clipped(screen, FirstRow, TextColumn, Empty, InsideRight - 1);
    for (int row = 0; row < TrailRows && list.first() + row < count_; ++row) {
      const int i = list.first() + row;
      const bool highlighted = i == list.selected();
      const std::uint8_t attrib = highlighted ? ButtonAttrib : view_.menu_attrib;
      screen.set_attrib(attrib);
      // The bar is filled across the whole inside width before the text is written, as the fill
      // would otherwise wipe the text out.
      if (highlighted)
        screen.fill(Rect{FirstRow + row, InsideLeft, FirstRow + row, InsideRight},
                    Cell{0x20, attrib});
      write_clipped(screen, FirstRow + row, TextColumn, lines_[static_cast<std::size_t>(i)].text,
                    InsideRight - 1);
    }
    // The loop may end with the bar's attribute current, and draw_search writes in whatever
    // attribute is current.
    screen.set_attrib(view_.menu_attrib);
    draw_search();
    // Which line is highlighted, at the right of the top border.
    const std::string place = count_ == 0 ? std::string()
                                          : " " + std::to_string(list.selected() + 1) + " of " +
                                                std::to_string(count_) + " ";
    // The frame goes first: the title, the place and the keys are then written over its border.
    screen.frame(TrailBox, view_.menu_attrib);
    write_clipped(screen, TrailBox.top, TitleColumn, Title, InsideRight);
    write_clipped(screen, TrailBox.top, InsideRight - 1 - static_cast<int>(place.size()), place,
                  InsideRight);
    write_clipped(screen, TrailBox.bottom, TitleColumn, Keys, InsideRight);
  }

 private:
  // Accepts any index, -1 included, so callers need no check of their own.
  bool has_value(int line) const {
    return line >= 0 && line < count_ && lines_[static_cast<std::size_t>(line)].has_value;
  }

  // The search changed: the newest line holding it is highlighted; where none does, the
  // highlight stays and a tone says so.
  void search_from_newest(ScrolledList& list) {
    // An empty search would match every line and pull the highlight to the newest, so it returns
    // early and leaves it alone.
    if (search_.empty()) {
      found_ = true;
      return;
    }
    const int line = find_trail_line(lines_, search_, count_ - 1, -1);
    if (line >= 0) {
      list.select(line);
    } else if (found_) {
      // Sounds only when the search goes from found to not found; more characters typed after a
      // miss stay silent because found_ is already false.
      view_.platform.sound(RefusalTone);
    }
    found_ = line >= 0;
  }

  void draw_search() const {
    TextScreen& screen = view_.screen;
    if (search_.empty()) {
      // The hint is 42 cells, within the 43 allowed for above, so a copy's message still fits
      // beside it.
      write_clipped(screen, TrailSearchRow, TextColumn, SearchHint, InsideRight - 1);
    } else {
      std::string text(SearchLabel);
      text += search_;
      if (!found_) text += NotFound;
      write_clipped(screen, TrailSearchRow, TextColumn, text, InsideRight - 1);
    }
    // A copy's message takes precedence over the search keys, and shows even when nothing is being
    // searched for.
    const std::string_view right = !copy_said_.empty() ? copy_said_
                                   : search_.empty()   ? std::string_view()
                                                       : SearchKeys;
    write_clipped(screen, TrailSearchRow, InsideRight - static_cast<int>(right.size()), right,
                  InsideRight - 1);
  }

  // This and the other reference members refer to show_trail's arguments, so the view must not
  // outlive that call.
  const DialogView& view_;
  const std::vector<TrailWindowLine>& lines_;
  int count_;
  const std::function<CopyOutcome(std::size_t)>& copy_;
  std::string_view copy_said_;  // what the last key's copy said; empty after any other key
  std::string search_;          // as typed; matched in either case
  bool found_ = true;           // some line holds search_
};

}  // namespace

// Every accepted key is plain ASCII, which is what lets take_key narrow it to a char. A blank is
// not accepted.
bool is_trail_search_key(KeyCode key) {
  return (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') ||
         key == '.' || key == '-' || key == '+';
}

// Tries each start in turn, ignoring ASCII case: "+3" is found in "12+30" at index 2. An empty
// text is held by every line.
bool trail_line_holds(std::string_view line, std::string_view text) {
  if (text.size() > line.size()) return false;
  for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
    std::size_t k = 0;
    while (k < text.size() && ascii_lower(line[at + k]) == ascii_lower(text[k])) ++k;
    if (k == text.size()) return true;
  }
  return false;
}

// Returns the first match at or after from in the direction of step, or -1; a from outside the
// list also gives -1. The step must not be 0, or a line that does not match would be tested
// forever.
int find_trail_line(const std::vector<TrailWindowLine>& lines, std::string_view text, int from,
                    int step) {
  for (int i = from; i >= 0 && i < static_cast<int>(lines.size()); i += step)
    if (trail_line_holds(lines[static_cast<std::size_t>(i)].text, text)) return i;
  return -1;
}

std::optional<std::size_t> show_trail(const DialogView& view,
                                      const std::vector<TrailWindowLine>& lines,
                                      const std::function<CopyOutcome(std::size_t)>& copy) {
  TrailView content(view, lines, copy);
  ScrolledList list(static_cast<int>(lines.size()), TrailRows);
  // The newest line is the last, so the window opens at the bottom of the list. For an empty list
  // last() is -1 and there is nothing to highlight.
  list.select(list.last());
  // A page is a whole window.
  ListWindowShape shape(WindowKind::Trail);
  shape.box = TrailBox;
  shape.first_row = FirstRow;
  shape.page = TrailRows;
  // The whole trail is reported, not just the rows in sight.
  for (const TrailWindowLine& line : lines) shape.reported_lines.push_back(line.text);
  const std::optional<int> chosen = run_list_window(view, shape, list, content);
  if (!chosen) return std::nullopt;
  // The result indexes the caller's lines directly, since a search moves the highlight but never
  // filters the list.
  return static_cast<std::size_t>(*chosen);
}

}  // namespace velmor
