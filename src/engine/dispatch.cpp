// commit_and_dispatch: the same frame around every key that is not typing.
#include "engine/dispatch.h"

#include <algorithm>

#include "engine/entry_line.h"
#include "engine/key_reader.h"
#include "engine/key_table.h"
#include "engine/stack_moves.h"
#include "engine/trail_recording.h"
#include "numtext/number_format.h"
#include "numtext/parse_number.h"
#include "screen/big_number.h"
#include "screen/message_box.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/shown_number.h"
#include "state/undo.h"

namespace velmor {

// The stack window is redrawn before any glimpse, so a glimpse appears over the new state and not
// the old one.
void repaint_changes(Calculator& calc, const Operation& op) {
  const ScreenView view = screen_view(calc);
  if (op.repaint & RepaintStackWindow)
    note_refused_integer(calc, draw_stack_window(view, calc.stacks.current()));
  if (op.repaint & RepaintAngleMode) draw_angle_mode(view);
  switch (op.glimpse) {
    case Glimpse::None:
      break;
    case Glimpse::Digits:
      draw_big_number(view, op.glimpse_digits, "");
      wait_seconds(calc, 2);
      break;
    // Only a copy of the view has its mode flipped, so calc stays in its own mode and the second
    // draw brings the usual window back after two seconds.
    case Glimpse::OtherPart: {
      ScreenView other = view;
      other.imaginary_mode = !view.imaginary_mode;
      note_refused_integer(calc, draw_stack_window(other, calc.stacks.current()));
      wait_seconds(calc, 2);
      note_refused_integer(calc, draw_stack_window(view, calc.stacks.current()));
      break;
    }
  }
}

void run_entry(Calculator& calc, Operation& op, const KeyRow& row) {
  op.description += row.description;
  op.move = row.move;
  row.operation(op);
  repaint_changes(calc, op);
}

namespace {

// Saves last x unless the key's row keeps it, then runs the row's operation when it has one.
void run_operation(Calculator& calc, Operation& op, const KeyRow* row) {
  // A key the table does not know saves last x too.
  if (row == nullptr || row->last_x == LastX::Saves) calc.last_x = op.x;
  if (row == nullptr || row->operation == nullptr) return;
  run_entry(calc, op, *row);
}

}  // namespace

double commit_and_dispatch(Calculator& calc, std::string& text, KeyCode key, bool& replace_x,
                           const ChosenOperation* chosen) {
  StackSet& stacks = calc.stacks;
  calc.run.error_code = NoError;
  const bool replace_before = replace_x;
  replace_x = false;

  if (!text.empty()) calc.active(stacks.entry(0)) = parse_number(text, calc.settings.number_format);

  // What a key cancelled at its prompt puts back: the lift, last X and the replace flag.
  const Complex last_x_before = calc.last_x;
  const int top_before = stacks.top();
  const int lifted_top = std::min(top_before + 1, stacks.stack_max());
  const Complex pushed_off = stacks.entry(lifted_top);

  // The key's row, found once for the whole frame; nullptr for a key the table does not know.
  const KeyRow* row = find_key(key);
  Operation op = operation_on(calc, key, stacks.entry(0), stacks.entry(1));
  const bool lifts = chosen != nullptr ? chosen->lifts : row != nullptr && row->lifts;
  if (lifts) push_value(calc, op.x);
  const Complex saved_x = op.x;

  if (chosen != nullptr) {
    calc.last_x = op.x;
    chosen->run(op);
    repaint_changes(calc, op);
  } else {
    run_operation(calc, op, row);
  }
  if (op.cancelled) {
    if (lifts) {
      for (int i = 0; i < lifted_top; ++i) stacks.entry(i) = stacks.entry(i + 1);
      stacks.entry(lifted_top) = pushed_off;
      stacks.set_top(top_before);
    }
    calc.last_x = last_x_before;
    replace_x = replace_before;
    const double shown = calc.active(stacks.entry(0));
    text = carried_text(calc, shown, 20);
    note_refused_integer(calc, draw_stack_window(screen_view(calc), stacks.current()));
    return shown;
  }
  Complex& x = op.x;
  replace_x = op.replace_x;

  if (is_integer_format(calc.settings.number_format) &&
      (x.re >= IntegerLimit || x.im >= IntegerLimit))
    calc.run.error_code = IntegerTooLong;
  if (calc.run.error_code != NoError) x = saved_x;

  report_error(dialog_view(calc), calc.run.error_code);

  const double shown = calc.active(x);
  text = carried_text(calc, shown, 20);
  draw_description(screen_view(calc), op.description);

  if (op.move == StackMove::Duplicate) {
    calc.active(stacks.entry(1)) = calc.active(x);
    calc.active(stacks.entry(0)) = calc.active(x);
  } else if (op.move == StackMove::Drop) {
    drop_stack(calc);
  }
  stacks.entry(0) = x;
  note_dispatched(calc, key, row, op.description,
                  chosen != nullptr || (row != nullptr && row->operation != nullptr));

  const ScreenView view = screen_view(calc);
  if (stacks.top() >= 1) note_refused_integer(calc, draw_stack_line(view, stacks.entry(1), 1));
  note_refused_integer(calc, draw_stack_line(view, stacks.entry(0), 0));
  return shown;
}

void dispatch_key(Calculator& calc, KeyCode key, const ChosenOperation* chosen) {
  EntryLine& e = calc.entry;
  // A typed number and the operation after it are two steps of undo.
  const bool typed = !e.new_number;
  commit_typed_number(calc);
  if (typed) e.replace_x = false;  // the number is X now, whatever the key then does
  const CalculatorSnapshot before = calc.history->snapshot(calc);
  e.shown_value = commit_and_dispatch(calc, e.mantissa, key, e.replace_x, chosen);
  end_entry(e);
  calc.history->record_change(before, calc);
}

}  // namespace velmor
