// The trail's lines from the keys, and the window that recalls from them.
#include "engine/trail_recording.h"

#include "engine/key_table.h"
#include "engine/pasted_text.h"
#include "engine/stack_moves.h"
#include "numtext/number_format.h"
#include "platform/key_names.h"
#include "screen/clock.h"
#include "screen/dialog_view.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "screen/trail_window.h"
#include "state/shown_number.h"
#include "state/undo.h"

namespace velmor {

namespace {

// A mode, a stack switch or a view leaves X as it was: its line is its description alone.
bool changes_no_value(const KeyRow* row) {
  return row != nullptr && row->trail == TrailValue::None;
}

constexpr std::string_view RecallDescription = "From the trail ";
constexpr std::string_view RunStartedLine = "Run started ";

// A new line with the parts every kind shares: the stack and X after it, and the format of now.
TrailEntry& line_now(Calculator& calc) {
  TrailEntry& line = calc.trail.add_blank();
  line.stack = static_cast<std::uint8_t>(calc.stacks.current());
  line.number_format = calc.settings.number_format;
  line.places = calc.settings.signif;
  line.value = calc.stacks.entry(0);
  return line;
}

void recall(Calculator& calc, const Complex& value) {
  UndoHistory& history = *calc.history;
  const CalculatorSnapshot before = history.snapshot(calc);
  // As a recalled register: the stack lifts, X takes the value whole.
  push_value(calc, calc.stacks.entry(0));
  calc.stacks.entry(0) = value;
  history.record_change(before, calc);
  EntryLine& e = calc.entry;
  e.replace_x = false;
  e.shown_value = calc.active(value);
  // The text X is read back from at the next key: the shortest exact one, so nothing is lost,
  // or none for a value the integer format cannot show.
  const int format = calc.settings.number_format;
  e.mantissa = is_integer_format(format) ? carried_text(calc, e.shown_value, 0)
                                         : clipboard_text(e.shown_value, format);
  const ScreenView view = screen_view(calc);
  draw_description(view, RecallDescription);
  note_refused_integer(calc, draw_stack_line(view, calc.stacks.entry(0), 0));
  note_restored(calc, RecallDescription);
}

TrailEntry& note_entered_number(Calculator& calc, std::string_view typed) {
  // The typed text's leading blank, and the blanks around a pasted one, are no part of it.
  constexpr std::string_view Blanks = " \t\r\n";
  const std::size_t first = typed.find_first_not_of(Blanks);
  const std::size_t last = typed.find_last_not_of(Blanks);
  TrailEntry& line = line_now(calc);
  if (first != std::string_view::npos) line.what = typed.substr(first, last - first + 1);
  line.typed = true;
  line.has_value = true;
  return line;
}

}  // namespace

void note_typed_number(Calculator& calc, std::string_view typed) {
  if (!calc.trail.recording) return;
  note_entered_number(calc, typed);
  calc.trail.number_ends_with_key = true;
}

void note_pasted_number(Calculator& calc, std::string_view pasted) {
  if (!calc.trail.recording) return;
  TrailEntry& line = note_entered_number(calc, pasted);
  if (line.what.size() > TrailLongestPastedText)
    line.what = clipboard_text(calc.active(line.value), calc.settings.number_format);
  calc.trail.number_ends_with_key = false;
}

void note_dispatched(Calculator& calc, KeyCode key, const KeyRow* row, std::string_view description,
                     bool ran) {
  Trail& trail = calc.trail;
  const bool ends_number = trail.number_ends_with_key;
  trail.number_ends_with_key = false;
  if (!trail.recording || !ran || (ends_number && key == keys::Enter)) return;
  TrailEntry& line = line_now(calc);
  if (description.empty())
    line.what = key_name(key).value_or(std::string());
  else
    line.what = description;
  line.error = calc.run.error_code;
  line.has_value = line.error == NoError && !changes_no_value(row);
}

void note_restored(Calculator& calc, std::string_view what) {
  if (!calc.trail.recording) return;
  TrailEntry& line = line_now(calc);
  line.what = what;
  line.has_value = true;
}

void note_run_started(Calculator& calc) {
  // A run whose date cannot be had (key mode's platform has no clock) gets no line: it would
  // tell nothing.
  const std::optional<std::tm> now = calc.platform.local_time();
  if (!now) return;
  calc.trail.begin_run(std::string(RunStartedLine) + clock_text(*now));
}

std::vector<std::string> trail_lines(const Calculator& calc) {
  std::vector<std::string> lines;
  lines.reserve(calc.trail.size());
  for (std::size_t i = 0; i < calc.trail.size(); ++i)
    lines.push_back(trail_line_text(calc.trail[i]));
  return lines;
}

void open_trail(Calculator& calc) {
  const Trail& trail = calc.trail;
  std::vector<TrailWindowLine> lines;
  lines.reserve(trail.size());
  for (std::size_t i = 0; i < trail.size(); ++i)
    lines.push_back({trail_line_text(trail[i]), trail[i].has_value});
  const std::function<CopyOutcome(std::size_t)> copy = [&calc](std::size_t i) {
    return calc.platform.copy_to_clipboard(
        copied_text(calc.trail[i].value, calc.settings.number_format, calc.run.imaginary_mode));
  };
  const std::optional<std::size_t> chosen = show_trail(dialog_view(calc), lines, copy);
  // A copy: the recall's own line may take the slot of the line it came from.
  if (chosen) recall(calc, Complex(trail[*chosen].value));
}

}  // namespace velmor
