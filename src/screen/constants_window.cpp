// The constants window: a scrolled list of constants under group titles, with a highlight bar.
#include "screen/constants_window.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "numtext/character_classes.h"
#include "screen/list_window.h"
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

bool is_letter(KeyCode key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }
bool starts_with_letter(std::string_view text, char letter) {
  return !text.empty() && ascii_lower(text.front()) == ascii_lower(letter);
}

// The constants a letter goes through, in the order it goes through them.
std::vector<std::size_t> letter_cycle(std::span<const ListedConstant> constants, char letter) {
  std::vector<std::size_t> cycle;
  const auto add_where = [&](auto matches) {
    for (std::size_t i = 0; i < constants.size(); ++i)
      if (matches(constants[i]) && std::find(cycle.begin(), cycle.end(), i) == cycle.end())
        cycle.push_back(i);
  };
  add_where([&](const ListedConstant& c) { return c.symbol == std::string_view(&letter, 1); });
  add_where([&](const ListedConstant& c) { return starts_with_letter(c.symbol, letter); });
  add_where([&](const ListedConstant& c) { return starts_with_letter(c.name, letter); });
  return cycle;
}

// The constants as a list window's lines: the highlight skips the group titles.
class ConstantsList : public ListWindowContent {
 public:
  ConstantsList(const DialogView& view, std::span<const ListedConstant> constants)
      : view_(view), constants_(constants), lines_(list_lines(constants)) {}

  int line_count() const { return static_cast<int>(lines_.size()); }
  // The constant on line i, or -1 for a title.
  int constant_of(int i) const { return lines_[static_cast<std::size_t>(i)].constant; }

  void open() override {
    TextScreen& screen = view_.screen;
    screen.fill(ConstantsBox, view_.menu_cell);
    screen.frame(ConstantsBox, view_.menu_attrib);
    write_clipped(screen, ConstantsBox.top, TitleColumn, Title, InsideRight);
    write_clipped(screen, ConstantsBox.bottom, TitleColumn, Keys, InsideRight);
  }

  bool clickable(int line) const override { return !is_title(line); }
  // Highlights line i and scrolls it into view, with its group's title when it is the first
  // of its group.
  void select(ScrolledList& list, int i) override {
    list.select(i, (i > 0 && is_title(i - 1)) ? i - 1 : i);
  }
  // Moves the highlight towards line target, onto the constant nearest it in the direction of
  // the move (or back, at the end of the list).
  void move_to(ScrolledList& list, int target) override {
    const int step = target < list.selected() ? -1 : 1;
    int i = target;
    while (i >= 0 && i <= list.last() && is_title(i)) i += step;
    if (i < 0 || i > list.last()) {
      i = target;
      while (is_title(i)) i -= step;
    }
    select(list, i);
  }
  void select_constant(ScrolledList& list, int constant) {
    for (int i = 0; i <= list.last(); ++i)
      if (constant_of(i) == constant) select(list, i);
  }

  // A letter: its constant; typed again, the next in its cycle from the highlighted one. The
  // highlight stays where no constant goes with the letter.
  Taken take_key(ScrolledList& list, KeyCode key) override {
    if (!is_letter(key)) return Taken::NotMine;
    const char letter = static_cast<char>(key);
    // "Again" only while the highlight is where this letter left it: a move in between starts
    // the letter's cycle afresh.
    const bool again = letter == last_letter_ && list.selected() == last_letter_line_;
    const std::optional<std::size_t> from =
        again ? std::optional<std::size_t>(static_cast<std::size_t>(constant_of(list.selected())))
              : std::nullopt;
    if (const std::optional<std::size_t> c = constant_for_letter(constants_, letter, from))
      select_constant(list, static_cast<int>(*c));
    last_letter_ = letter;
    last_letter_line_ = list.selected();
    return Taken::Kept;
  }

  void draw(const ScrolledList& list, bool /*bar_shown*/) override {
    TextScreen& screen = view_.screen;
    for (int r = 0; r < ConstantsVisibleLines; ++r) {
      const int row = FirstListRow + r;
      const int i = list.first() + r;
      screen.fill({row, InsideLeft, row, InsideRight}, view_.menu_cell);
      if (i > list.last()) continue;
      const Line& line = lines_[static_cast<std::size_t>(i)];
      if (line.constant < 0) {
        draw_title(row, line.title);
      } else {
        draw_constant(row, constants_[static_cast<std::size_t>(line.constant)],
                      i == list.selected());
      }
    }
    // Arrows in the right border say there is more above or below.
    const std::uint8_t border = view_.menu_attrib;
    screen.write_cell(FirstListRow, ConstantsBox.right, list.more_above() ? 0x18 : 0xB3, border);
    screen.write_cell(FirstListRow + ConstantsVisibleLines - 1, ConstantsBox.right,
                      list.more_below() ? 0x19 : 0xB3, border);
    screen.set_attrib(view_.menu_attrib);
  }

 private:
  bool is_title(int i) const { return constant_of(i) < 0; }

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
  char last_letter_ = 0;       // the letter typed last
  int last_letter_line_ = -1;  // the line it highlighted
};

}  // namespace

std::optional<std::size_t> constant_for_letter(std::span<const ListedConstant> constants,
                                               char letter, std::optional<std::size_t> from) {
  const std::vector<std::size_t> cycle = letter_cycle(constants, letter);
  if (cycle.empty()) return std::nullopt;
  const auto at = from ? std::find(cycle.begin(), cycle.end(), *from) : cycle.end();
  if (at == cycle.end()) return cycle.front();
  return std::next(at) == cycle.end() ? cycle.front() : *std::next(at);
}

std::optional<std::size_t> choose_constant_line(const DialogView& view,
                                                std::span<const ListedConstant> constants) {
  if (constants.empty()) return std::nullopt;
  ConstantsList content(view, constants);
  ScrolledList list(content.line_count(), ConstantsVisibleLines);
  content.select_constant(list, 0);
  ListWindowShape shape(WindowKind::Constants);
  shape.box = ConstantsBox;
  shape.first_row = FirstListRow;
  shape.page = ConstantsVisibleLines - 1;  // a page keeps one line in sight
  for (const ListedConstant& c : constants)
    shape.reported_lines.push_back(std::string(c.group) + '\t' + std::string(c.symbol) + '\t' +
                                   std::string(c.name) + '\t' + std::string(c.value) + '\t' +
                                   std::string(c.unit));
  const std::optional<int> chosen = run_list_window(view, shape, list, content);
  if (!chosen) return std::nullopt;
  return static_cast<std::size_t>(content.constant_of(*chosen));
}

}  // namespace velmor
