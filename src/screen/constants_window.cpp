// The constants window: a scrolled list of constants under group titles, with a highlight bar.
#include "screen/constants_window.h"

#include <cstdint>
#include <string>
#include <vector>

#include "screen/message_box.h"
#include "screen/screen_text.h"
#include "screen/scrolled_list.h"

namespace velmor {

namespace {

constexpr int InsideLeft = ConstantsBox.left + 1;
constexpr int InsideRight = ConstantsBox.right - 1;
constexpr int FirstListRow = ConstantsBox.top + 1;
constexpr std::string_view Title = " Constants ";
constexpr std::string_view Keys =
    " \x18\x19 PgUp PgDn Home End: move   letter: jump   Enter: into X   Esc: close ";
constexpr int TitleColumn = ConstantsBox.left + 3;

// A line of the list: a group title, or the constant of that index.
struct Line {
  std::string_view title;
  int constant = -1;  // -1 for a title
};

std::vector<Line> list_lines(std::span<const ListedConstant> constants) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < constants.size(); ++i) {
    if (i == 0 || constants[i].group != constants[i - 1].group)
      lines.push_back({constants[i].group, -1});
    lines.push_back({{}, static_cast<int>(i)});
  }
  return lines;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_letter(KeyCode key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }
bool starts_with_letter(std::string_view text, char letter) {
  return !text.empty() && lower(text.front()) == letter;
}

class ConstantsList {
 public:
  ConstantsList(const DialogView& view, std::span<const ListedConstant> constants)
      : view_(view),
        constants_(constants),
        lines_(list_lines(constants)),
        list_(static_cast<int>(lines_.size()), ConstantsVisibleLines) {}

  int selected() const { return lines_[static_cast<std::size_t>(list_.selected())].constant; }
  // The constant on a screen row, or -1.
  int constant_on_row(int row) const {
    const int i = list_.first() + row - FirstListRow;
    // Rows outside the frame (its bottom border, the screen below it) hold no constant.
    if (row < FirstListRow || row >= FirstListRow + ConstantsVisibleLines || i >= list_.count())
      return -1;
    return lines_[static_cast<std::size_t>(i)].constant;
  }

  // Moves the highlight towards line target, onto the constant nearest it in the direction of
  // the move (or back, at the end of the list).
  void move_to(int target) {
    const int step = target < list_.selected() ? -1 : 1;
    int i = target;
    while (i >= 0 && i <= list_.last() && is_title(i)) i += step;
    if (i < 0 || i > list_.last()) {
      i = target;
      while (is_title(i)) i -= step;
    }
    select_line(i);
  }
  // Where a navigation key or the wheel moves the highlight; a page keeps one line in sight.
  std::optional<int> move_target(const InputEvent& input) const {
    return list_move_target(list_, input, ConstantsVisibleLines - 1);
  }
  void select_first() { move_to_constant(0); }
  void select_constant(int constant) { move_to_constant(constant); }

  // The next constant after the highlighted one, round the end, whose symbol or name starts
  // with the letter, in either case; the highlight stays where none does.
  void jump_to(char letter) {
    const int n = static_cast<int>(constants_.size());
    for (int k = 1; k <= n; ++k) {
      const int c = (selected() + k) % n;
      const ListedConstant& item = constants_[static_cast<std::size_t>(c)];
      if (starts_with_letter(item.symbol, letter) || starts_with_letter(item.name, letter)) {
        move_to_constant(c);
        return;
      }
    }
  }

  void draw() const {
    TextScreen& screen = view_.screen;
    for (int r = 0; r < ConstantsVisibleLines; ++r) {
      const int row = FirstListRow + r;
      const int i = list_.first() + r;
      screen.fill({row, InsideLeft, row, InsideRight}, view_.menu_cell);
      if (i > list_.last()) continue;
      const Line& line = lines_[static_cast<std::size_t>(i)];
      if (line.constant < 0) {
        draw_title(row, line.title);
      } else {
        draw_constant(row, constants_[static_cast<std::size_t>(line.constant)],
                      i == list_.selected());
      }
    }
    // Arrows in the right border say there is more above or below.
    const std::uint8_t border = view_.menu_attrib;
    screen.write_cell(FirstListRow, ConstantsBox.right, list_.more_above() ? 0x18 : 0xB3, border);
    screen.write_cell(FirstListRow + ConstantsVisibleLines - 1, ConstantsBox.right,
                      list_.more_below() ? 0x19 : 0xB3, border);
    screen.set_attrib(view_.menu_attrib);
  }

 private:
  bool is_title(int i) const { return lines_[static_cast<std::size_t>(i)].constant < 0; }

  void move_to_constant(int constant) {
    for (int i = 0; i <= list_.last(); ++i)
      if (lines_[static_cast<std::size_t>(i)].constant == constant) select_line(i);
  }
  // Highlights line i and scrolls it into view, with its group's title when it is the first
  // of its group.
  void select_line(int i) { list_.select(i, (i > 0 && is_title(i - 1)) ? i - 1 : i); }

  void draw_title(int row, std::string_view title) const {
    TextScreen& screen = view_.screen;
    std::string text = "\xC4\xC4 ";
    text += title;
    text += ' ';
    text.append(static_cast<std::size_t>(InsideRight - InsideLeft), '\xC4');
    screen.set_attrib(view_.menu_attrib);
    write_clipped(screen, row, InsideLeft + 1, text, InsideRight - 1);
  }

  void draw_constant(int row, const ListedConstant& c, bool highlighted) const {
    TextScreen& screen = view_.screen;
    const std::uint8_t attrib = highlighted ? ButtonAttrib : view_.menu_attrib;
    screen.fill({row, InsideLeft, row, InsideRight}, Cell{0x20, attrib});
    screen.set_attrib(attrib);
    const ShownValue value = shown_value(c.value);
    std::string value_text(value.digits);
    if (value.cut) value_text += "...";
    value_text += value.exponent;
    write_clipped(screen, row, ConstantSymbolColumn, c.symbol, ConstantNameColumn - 2);
    write_clipped(screen, row, ConstantNameColumn, c.name, ConstantValueColumn - 2);
    write_clipped(screen, row, ConstantValueColumn, value_text, ConstantUnitColumn - 2);
    write_clipped(screen, row, ConstantUnitColumn, c.unit, ConstantExactColumn - 2);
    if (c.exact) write_clipped(screen, row, ConstantExactColumn, ExactMark, InsideRight);
  }

  const DialogView& view_;
  std::span<const ListedConstant> constants_;
  std::vector<Line> lines_;
  ScrolledList list_;
};

}  // namespace

std::optional<std::size_t> choose_constant_line(const DialogView& view,
                                                std::span<const ListedConstant> constants) {
  if (constants.empty()) return std::nullopt;
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(ConstantsBox);
  screen.fill(ConstantsBox, view.menu_cell);
  screen.frame(ConstantsBox, view.menu_attrib);
  write_clipped(screen, ConstantsBox.top, TitleColumn, Title, InsideRight);
  write_clipped(screen, ConstantsBox.bottom, TitleColumn, Keys, InsideRight);

  ConstantsList list(view, constants);
  list.select_first();
  std::optional<std::size_t> chosen;
  bool done = false;
  while (!done) {
    list.draw();
    const InputEvent input = wait.next_input();
    if (const std::optional<int> target = list.move_target(input)) {
      list.move_to(*target);
      continue;
    }
    switch (input.kind) {
      case InputEvent::Kind::Click: {
        // A click highlights a constant; a click on the highlighted one chooses it.
        const ScreenPosition at = input.cell;
        const bool inside = at.column > ConstantsBox.left && at.column < ConstantsBox.right;
        const int c = inside ? list.constant_on_row(at.row) : -1;
        if (c < 0) break;
        if (c == list.selected()) {
          chosen = static_cast<std::size_t>(c);
          done = true;
        }
        list.select_constant(c);
        break;
      }
      case InputEvent::Kind::Wheel:  // a move, taken above
      case InputEvent::Kind::Paste:
      case InputEvent::Kind::MiddleClick:
        break;
      case InputEvent::Kind::Key:
        switch (input.key) {
          case keys::Enter:
            chosen = static_cast<std::size_t>(list.selected());
            done = true;
            break;
          case keys::Escape:
            done = true;
            break;
          default:
            if (is_letter(input.key)) list.jump_to(lower(static_cast<char>(input.key)));
            break;
        }
        break;
    }
  }

  screen.restore(ConstantsBox, covered);
  screen.set_attrib(view.main_attrib);
  return chosen;
}

}  // namespace velmor
