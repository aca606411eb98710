// Number entry: the keys of a number being typed edit the entry line's mantissa and exponent.
#include "engine/entry_line.h"

#include <algorithm>
#include <string>

#include "engine/stack_moves.h"
#include "engine/trail_recording.h"
#include "numtext/number_format.h"
#include "numtext/parse_number.h"
#include "state/calculator.h"
#include "state/undo.h"

namespace velmor {

namespace {

// The position stops at this last place, so a sixteenth digit replaces the fifteenth instead of
// lengthening the text.
constexpr int MantissaLast = 15;  // sign at 0, digits and points at 1..15
constexpr int ExponentLast = 4;   // sign at 0, digits at 1..4

// Writes ch at pos of a text whose content ends at its terminator.
void put_at(std::string& text, int pos, char ch) {
  // A short text is padded with spaces up to pos, a longer one is cut there: '7' at 2 turns "-12"
  // into "-17".
  if (static_cast<int>(text.size()) <= pos) text.resize(static_cast<std::size_t>(pos), ' ');
  text.resize(static_cast<std::size_t>(pos));
  text.push_back(ch);
}

void start_number(Calculator& calc) {
  EntryLine& e = calc.entry;
  e.mantissa_pos = 1;
  e.exponent_pos = 1;
  e.mantissa.clear();
  e.exponent.clear();
  // The state is remembered before the lift, so abandoning the number also takes back the pushed
  // zero.
  calc.history->begin_number(calc);
  if (!e.replace_x) push_value(calc, ZeroValue);
  e.new_number = false;
  e.mantissa = " ";
}

}  // namespace

void type_entry_character(Calculator& calc, KeyCode key) {
  EntryLine& e = calc.entry;
  const bool decimal = is_decimal_format(effective_format(calc.settings.number_format));
  // In hexadecimal 'e' is a digit, so it falls through to the mantissa below.
  if (decimal && key == 'e') {
    // "e" as the first key of a number works as an exponent key does: the mantissa is 1.
    if (e.new_number) {
      start_number(calc);
      put_at(e.mantissa, 1, '1');
      e.mantissa_pos = 2;
    }
    e.editing_exponent = true;
    // A second 'e' keeps the exponent's digits but makes its sign plus, so "-12" becomes "+12".
    if (e.exponent.empty())
      e.exponent = "+";
    else
      e.exponent[0] = '+';
    if (e.exponent.size() > ExponentLast) e.exponent.resize(ExponentLast);
    e.typing = true;
    return;
  }
  if (e.new_number) start_number(calc);
  const char ch = static_cast<char>(key);
  if (!e.editing_exponent) {
    put_at(e.mantissa, e.mantissa_pos, ch);
    e.mantissa_pos = std::min(e.mantissa_pos + 1, MantissaLast);
    e.typing = true;
  } else {
    put_at(e.exponent, e.exponent_pos, ch);
    e.exponent_pos = std::min(e.exponent_pos + 1, ExponentLast);
  }
}

// The position never goes below 1, so the sign at 0 stays: "-12" becomes "-1", then "-".
void backspace_entry(EntryLine& e) {
  if (e.editing_exponent) {
    e.exponent_pos = std::max(e.exponent_pos - 1, 1);
    if (static_cast<int>(e.exponent.size()) > e.exponent_pos)
      e.exponent.resize(static_cast<std::size_t>(e.exponent_pos));
  } else {
    e.mantissa_pos = std::max(e.mantissa_pos - 1, 1);
    if (static_cast<int>(e.mantissa.size()) > e.mantissa_pos)
      e.mantissa.resize(static_cast<std::size_t>(e.mantissa_pos));
  }
}

// A blank mantissa sign counts as plus and turns to minus first, while an exponent not yet begun
// starts as plus.
void toggle_entry_sign(EntryLine& e) {
  if (e.editing_exponent) {
    if (e.exponent.empty()) e.exponent = " ";
    e.exponent[0] = e.exponent[0] == '+' ? '-' : '+';
  } else {
    if (e.mantissa.empty()) e.mantissa = " ";
    e.mantissa[0] = e.mantissa[0] == '-' ? '+' : '-';
  }
}

// " 12" with exponent "-3" becomes " 12e-3". The exponent is not cleared here, so a second call
// before end_entry would append it again.
void join_typed_exponent(EntryLine& e) {
  if (e.typing && !e.exponent.empty()) e.mantissa += "e" + e.exponent;
}

// With no number being typed, X, the history and the trail are left alone. Otherwise X is stored
// before the level of undo is closed, so that the history sees the finished number.
void commit_typed_number(Calculator& calc) {
  EntryLine& e = calc.entry;
  join_typed_exponent(e);
  if (e.new_number) return;
  calc.active(calc.stacks.entry(0)) = parse_number(e.mantissa, calc.settings.number_format);
  calc.history->commit_number(calc);
  note_typed_number(calc, e.mantissa);
}

// The mantissa stays as the text on show; start_number clears it and resets both positions when
// the next number begins.
void end_entry(EntryLine& e) {
  e.exponent.clear();
  e.new_number = true;
  e.typing = false;
  e.editing_exponent = false;
}

}  // namespace velmor
