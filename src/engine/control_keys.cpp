// What each control key does.
#include "engine/control_keys.h"

#include <cstddef>
#include <optional>

#include "engine/dispatch.h"
#include "engine/entry_line.h"
#include "engine/key_table.h"
#include "engine/keystroke_programs.h"
#include "engine/pasted_text.h"
#include "engine/trail_recording.h"
#include "ops/constants.h"
#include "screen/dialogs.h"
#include "screen/help_window.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/shown_number.h"
#include "state/undo.h"

namespace velmor {

namespace {

// Puts the display in step with a state that undo or redo brought back.
void show_restored_state(Calculator& calc, std::string_view description) {
  EntryLine& e = calc.entry;
  end_entry(e);
  e.replace_x = false;
  e.shown_value = calc.active(calc.stacks.entry(0));
  e.mantissa = carried_text(calc, e.shown_value, 20);
  calc.run.error_code = NoError;
  const ScreenView view = screen_view(calc);
  note_refused_integer(calc, draw_stack_window(view, calc.stacks.current()));
  draw_angle_mode(view);
  draw_description(view, description);
}

}  // namespace

void undo_key(Calculator& calc) {
  // While a number is typed, undo abandons it: X and the stack as they were before it began.
  UndoHistory& history = *calc.history;
  if (!history.abandon_number(calc) && !history.undo(calc)) {
    calc.platform.sound(RefusalTone);
    return;
  }
  show_restored_state(calc, "Undo           ");
  note_restored(calc, "Undo");
}

// Refused while a number is typed: the number would be lost.
void redo_key(Calculator& calc) {
  if (!calc.entry.new_number || !calc.history->redo(calc)) {
    calc.platform.sound(RefusalTone);
    return;
  }
  show_restored_state(calc, "Redo           ");
  note_restored(calc, "Redo");
}

// X as the text that reads back the same, both parts of a complex one. Only a copy a clipboard tool
// took is said to be copied; one only sent to the terminal says so, and one that could not be sent
// at all gets a tone.
void copy_x(Calculator& calc) {
  const std::string text =
      copied_text(calc.stacks.entry(0), calc.settings.number_format, calc.run.imaginary_mode);
  switch (calc.platform.copy_to_clipboard(text)) {
    case CopyOutcome::Taken:
      draw_description(screen_view(calc), "Copied x       ");
      break;
    case CopyOutcome::SentToTerminal:
      draw_description(screen_view(calc), "Sent x to term ");
      break;
    case CopyOutcome::NoClipboard:
      calc.platform.sound(RefusalTone);
      draw_description(screen_view(calc), "No clipboard   ");
      break;
  }
}

void redraw(Calculator& calc) { calc.platform.repaint(); }

// The constants window: the constant chosen goes into X as pi does, one step of undo; Escape
// changes nothing, as help does.
void constants(Calculator& calc) {
  const std::optional<std::size_t> chosen = choose_constant(dialog_view(calc));
  if (!chosen) return;
  const NamedConstant& constant = constant_table()[*chosen];
  const ChosenOperation push{true, [&constant](Operation& op) { push_constant(op, constant); }};
  dispatch_key(calc, keys::CtrlK, &push);
}

// Help changes nothing: no undo level, no last x, the description stays.
void help(Calculator& calc) {
  show_help(dialog_view(calc), help_keys(), program_help_lines(calc.programs, HelpTextWidth));
}

}  // namespace velmor
