// The asking keys and the texts of the lines the line front end says.
#include "engine/asking_keys.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/key_table.h"
#include "numtext/format_number.h"
#include "numtext/number_format.h"
#include "platform/key_names.h"
#include "screen/key_map.h"
#include "screen/screen_areas.h"
#include "state/calculator.h"

namespace velmor {

namespace {

// Strips blanks only, from both ends, and leaves those inside: "  REC 3 " has first 2 and last 6,
// so five characters, "REC 3", remain.
std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks ends here; substr with npos as its start would throw.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The text of a row of cells; the frame's lines (the title bar's, say) are blanks here.
std::string cells(const TextScreen& screen, const Rect& area) {
  // Only row area.top is read, whatever the height of the area, and area.right is included.
  std::string text;
  for (int column = area.left; column <= area.right; ++column) {
    const std::uint8_t ch = screen.at(area.top, column).ch;
    // Codes 0xB0 to 0xDF become blanks, so a frame line at either end is trimmed away with the
    // padding.
    text += ch >= 0xB0 && ch <= 0xDF ? ' ' : static_cast<char>(ch);
  }
  return trimmed(text);
}

std::string entries(int count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// The mask keeps the index within the four letters: 3 gives W, and 4 would wrap to X.
char stack_letter(int stack) { return "XYZW"[stack & 3]; }

// Takes the first text that is there: the row's description, then its help, then "no operation". A
// description of blanks alone counts as none, so the result is never blank for want of a
// description.
std::string words_of(KeyCode key) {
  const KeyRow* row = find_key(key);
  if (row == nullptr) return "no operation";
  if (const std::string d = trimmed(std::string(row->description)); !d.empty()) return d;
  if (!row->help.does.empty()) return std::string(row->help.does);
  return "no operation";
}

std::string said_key(KeyCode key) {
  return key_name(key).value_or("?") + ": " + words_of(key) + '.';
}

}  // namespace

std::string shown_x_text(const Calculator& calc) {
  // The area is one row high, the bottom row of the stack window. The text is therefore what was
  // last drawn there, not a value computed from the stack.
  const Rect x_row{StackWindow.bottom, StackWindow.left, StackWindow.bottom, StackWindow.right};
  // The complex mark keeps its column on the screen; in words one blank comes before it.
  std::string text;
  // A blank is kept only after a non-blank, so a run shrinks to one: "1.5    i" becomes "1.5 i".
  for (char c : cells(calc.screen, x_row))
    if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
  return text;
}

std::string shown_description(const Calculator& calc) {
  return cells(calc.screen, DescriptionLine);
}

std::string shown_program_mark(const Calculator& calc) { return cells(calc.screen, ProgramMark); }

std::string shown_stack_part(const Calculator& calc) { return cells(calc.screen, StackPart); }

// top_of gives an index, not a count, hence the + 1: a top index of 2 is said as "3 entries".
std::string stack_switch_line(const Calculator& calc) {
  const int stack = calc.stacks.current();
  return std::string("Stack ") + stack_letter(stack) + ": " +
         entries(calc.stacks.top_of(stack) + 1) + ", x " + shown_x_text(calc);
}

std::string stack_reading(const Calculator& calc) {
  const int stack = calc.stacks.current();
  const int top = calc.stacks.top_of(stack);
  std::string line = std::string("Stack ") + stack_letter(stack) + ", " + entries(top + 1);
  // Counts down to index 0, which is X. With top at 2 the order is 2, 1, 0, the colon coming
  // before the first value and commas before the rest.
  for (int i = top; i >= 0; --i) {
    line += i == top ? ": " : ", ";
    // X while a number is typed is that number, as the entry line shows it.
    if (i == 0 && calc.entry.typing)
      line += shown_x_text(calc);
    else
      line += format_number(calc.active(calc.stacks.entry_of(stack, i)), calc.settings.signif,
                            calc.settings.number_format);
  }
  return line;
}

std::string mode_line(const Calculator& calc) {
  static constexpr std::array<std::string_view, 3> Angles{"Degrees", "Radians", "Grads"};
  const Settings& s = calc.settings;
  // An angle mode outside 0 to 2 is said as Degrees, which keeps the index inside the table.
  const int angle = s.deg_mode >= 0 && s.deg_mode <= 2 ? s.deg_mode : 0;
  const int format = effective_format(s.number_format);
  // The names are indexed from 0 and the formats from 1, so format 1 takes the first name.
  std::string line = std::string(Angles[static_cast<std::size_t>(angle)]) + ", " +
                     std::string(NumberFormatNames[static_cast<std::size_t>(format - 1)]);
  if (is_decimal_format(format)) line += ' ' + std::to_string(s.signif) + " places";
  line += std::string(", Stack ") + stack_letter(calc.stacks.current()) + ", " +
          (calc.run.imaginary_mode ? "IMAG" : "REAL");
  return line;
}

std::string key_explanation(KeyCode key) {
  for (const KeyBox& box : KeyMap) {
    // A code of 0 marks an unused place in a box. Without the test for it, key 0 would match the
    // first box that has such a place.
    if (key == 0 || (key != box.plain_code && key != box.shift_code && key != box.alt_code))
      continue;
    std::string line;
    // Whichever of the three codes was asked about, the line covers the whole cap, plain, shifted
    // and Alt in that order.
    for (KeyCode code : {box.plain_code, box.shift_code, box.alt_code}) {
      if (code == 0) continue;
      if (!line.empty()) line += ' ';
      line += said_key(code);
    }
    return line;
  }
  return said_key(key);
}

void say_x_again(Calculator& calc) { calc.platform.say("X: " + shown_x_text(calc)); }

void read_stack_out(Calculator& calc) { calc.platform.say(stack_reading(calc)); }

void say_modes(Calculator& calc) { calc.platform.say(mode_line(calc)); }

void explain_next_key(Calculator& calc) {
  // On the screen the key after it is an ordinary key, not a question.
  if (!calc.platform.speaks_lines()) return;
  calc.platform.say("Which key?");
  // Input that is not a key is dropped until a key comes. That key is only looked up here and is
  // not run.
  InputEvent input = calc.platform.wait_input();
  while (!input.is_key()) input = calc.platform.wait_input();
  calc.platform.say(key_explanation(input.key));
}

}  // namespace velmor
