// The program's spine: start-up, one key at a time until Escape, number entry, shutdown.
#include "core/main_loop.h"

#include <optional>

#include "core/continuous_memory.h"
#include "core/dispatch.h"
#include "core/entry_characters.h"
#include "core/key_reader.h"
#include "core/number_format.h"
#include "core/pasted_text.h"
#include "core/stack_moves.h"
#include "core/undo.h"
#include "numtext/number_text.h"
#include "ops/combinatorics.h"
#include "screen/click_map.h"
#include "screen/dialogs.h"
#include "screen/displays.h"
#include "screen/help_window.h"
#include "screen/layout.h"
#include "settings/settings_file.h"

namespace velmor {

namespace {

constexpr Rect WholeScreen{0, 0, ScreenRows - 1, ScreenColumns - 1};
constexpr int MantissaLast = 15;  // sign at 0, digits and points at 1..15
constexpr int ExponentLast = 4;   // sign at 0, digits at 1..4

// Writes ch at pos of a text whose content ends at its terminator.
void put_at(std::string& text, int pos, char ch) {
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
  calc.history->before_number = calc.history->snapshot(calc);
  if (!e.replace_x) push_value(calc, ZeroValue);
  e.new_number = false;
  e.mantissa = " ";
}

void type_entry_character(Calculator& calc, KeyCode key) {
  EntryLine& e = calc.entry;
  const bool decimal = is_decimal_format(effective_format(calc.settings.number_format));
  if (decimal && key == 'e') {
    // "e" as the first key of a number works as an exponent key does: the mantissa is 1.
    if (e.new_number) {
      start_number(calc);
      put_at(e.mantissa, 1, '1');
      e.mantissa_pos = 2;
    }
    e.editing_exponent = true;
    if (e.exponent.empty()) e.exponent = "+";
    else e.exponent[0] = '+';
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

void backspace(EntryLine& e) {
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

void toggle_sign(EntryLine& e) {
  if (e.editing_exponent) {
    if (e.exponent.empty()) e.exponent = " ";
    e.exponent[0] = e.exponent[0] == '+' ? '-' : '+';
  } else {
    if (e.mantissa.empty()) e.mantissa = " ";
    e.mantissa[0] = e.mantissa[0] == '-' ? '+' : '-';
  }
}

void dispatch_key(Calculator& calc, KeyCode key) {
  EntryLine& e = calc.entry;
  UndoHistory& history = *calc.history;
  if (e.typing && !e.exponent.empty()) e.mantissa += "e" + e.exponent;

  // A typed number and the operation after it are two steps of undo.
  const CalculatorSnapshot before = history.snapshot(calc);
  std::optional<CalculatorSnapshot> number_start = std::move(history.before_number);
  history.before_number.reset();
  std::optional<CalculatorSnapshot> committed;
  if (number_start) {
    Complex x = calc.stacks.entry(0);
    calc.active(x) = parse_number(e.mantissa, calc.settings.number_format);
    committed = before.with_x(x);
  }

  e.shown_value = commit_and_dispatch(calc, e.mantissa, key, e.replace_x);
  e.exponent.clear();
  e.new_number = true;
  e.typing = false;
  e.editing_exponent = false;

  const CalculatorSnapshot after = history.snapshot(calc);
  if (number_start) {
    if (!committed->same_as(*number_start)) history.record(*number_start);
    if (!after.same_as(*committed)) history.record(*committed);
  } else if (!after.same_as(before)) {
    history.record(before);
  }
}

// Puts the display in step with a state that undo or redo brought back.
void show_restored_state(Calculator& calc, std::string_view description) {
  EntryLine& e = calc.entry;
  e.exponent.clear();
  e.new_number = true;
  e.typing = false;
  e.editing_exponent = false;
  e.replace_x = false;
  e.shown_value = calc.active(calc.stacks.entry(0));
  e.mantissa = format_number(calc, e.shown_value, 20);
  calc.run.error_code = 0;
  draw_stack_window(calc, calc.stacks.current());
  draw_angle_mode(calc);
  draw_description(calc, description);
}

void undo_key(Calculator& calc) {
  UndoHistory& history = *calc.history;
  if (!calc.entry.new_number && history.before_number) {
    // Abandon the number being typed: X and the stack as they were before it started.
    history.before_number->restore(calc);
    history.before_number.reset();
  } else if (!history.undo(calc)) {
    calc.platform.sound(1000);
    return;
  }
  show_restored_state(calc, "Undo           ");
}

void redo_key(Calculator& calc) {
  if (!calc.entry.new_number || !calc.history->redo(calc)) {
    calc.platform.sound(1000);
    return;
  }
  show_restored_state(calc, "Redo           ");
}

void show_x(Calculator& calc) {
  EntryLine& e = calc.entry;
  if (!e.new_number) {
    draw_big_number(calc, e.mantissa, e.exponent);
    draw_entry_line(calc, e.mantissa, e.exponent);
  } else {
    draw_big_number(calc, format_number(calc, e.shown_value, calc.settings.signif), "");
  }
}

// Stores a number being typed into X as any key after it would, without running an
// operation: a paste that follows it then comes in as a number of its own.
void store_typed_number(Calculator& calc) {
  EntryLine& e = calc.entry;
  if (e.new_number) return;
  UndoHistory& history = *calc.history;
  if (e.typing && !e.exponent.empty()) e.mantissa += "e" + e.exponent;
  calc.active(calc.stacks.entry(0)) = parse_number(e.mantissa, calc.settings.number_format);
  if (history.before_number) {
    if (!history.snapshot(calc).same_as(*history.before_number))
      history.record(*history.before_number);
    history.before_number.reset();
  }
  e.exponent.clear();
  e.new_number = true;
  e.typing = false;
  e.editing_exponent = false;
  e.replace_x = false;
  draw_stack_line(calc, calc.stacks.entry(0), 0);
}

// A pasted number goes into X with the value its text denotes, lifting the stack as a typed
// number does; it arrives committed, one undo level, and runs no operation.
void paste_number(Calculator& calc) {
  const PastedNumber pasted =
      read_pasted_number(calc.platform.take_paste(), calc.settings.number_format);
  if (pasted.verdict != PastedNumber::Number) {
    calc.platform.sound(1000);
    if (pasted.verdict == PastedNumber::TooLong)
      show_message(calc, "Pasted number is longer than 32 bits", ErrorKind);
    return;
  }
  store_typed_number(calc);
  EntryLine& e = calc.entry;
  UndoHistory& history = *calc.history;
  const CalculatorSnapshot before = history.snapshot(calc);
  if (!e.replace_x) push_value(calc, ZeroValue);
  e.replace_x = false;
  calc.active(calc.stacks.entry(0)) = pasted.value;
  if (!history.snapshot(calc).same_as(before)) history.record(before);
  // The text X is read back from at the next key: the shortest exact one, so nothing is lost.
  e.mantissa = clipboard_text(pasted.value, calc.settings.number_format);
  e.shown_value = pasted.value;
  draw_stack_line(calc, calc.stacks.entry(0), 0);
  show_x(calc);
}

}  // namespace

std::unique_ptr<Calculator> start_calculator(Platform& platform, const StartOptions& options) {
  const Settings loaded = read_settings_file(platform);
  auto calc = std::make_unique<Calculator>(platform, loaded);
  seed_random(*calc, static_cast<std::int64_t>(platform.now_seconds()));
  TextScreen& screen = calc->screen;
  screen.hide_cursor();
  draw_screen(*calc);
  calc->stacks.zero_all();
  // Undo keeps no level for this: the run starts from the stacks as they came back.
  const bool restored = !options.fresh && load_stack_file(*calc);
  draw_stack_window(*calc, calc->stacks.current());
  draw_angle_mode(*calc);
  if (restored) {
    // As after any key: X carries its text to the next key and shows in big digits.
    EntryLine& e = calc->entry;
    e.shown_value = calc->active(calc->stacks.entry(0));
    e.mantissa = format_number(*calc, e.shown_value, 20);
    show_x(*calc);
  }
  return calc;
}

void handle_key(Calculator& calc, KeyCode key) {
  EntryLine& e = calc.entry;
  if (key == keys::F1 || key == '?') {
    show_help(calc);  // changes nothing: no undo level, no last x, the description stays
  } else if (key == keys::CtrlL) {
    calc.platform.repaint();
  } else if (key == keys::CtrlZ) {
    undo_key(calc);
  } else if (key == keys::CtrlY) {
    redo_key(calc);
  } else if (is_entry_character(calc.settings.number_format, key)) {
    type_entry_character(calc, key);
  } else if (key == keys::Backspace) {
    // With nothing typed there is nothing to rub out, and Backspace is no operation key.
    if (e.typing) backspace(e);
  } else if ((key == 'y' || key == 'l') && e.typing) {
    toggle_sign(e);
  } else {
    dispatch_key(calc, key);
    if (key == keys::CtrlC) {
      calc.platform.copy_to_clipboard(
          clipboard_text(calc.active(calc.stacks.entry(0)), calc.settings.number_format));
    }
  }
  show_x(calc);
}

KeyCode handle_input(Calculator& calc, KeyCode code) {
  if (code == keys::Paste) {
    paste_number(calc);
    return 0;
  }
  if (code == keys::MouseClick) {
    const ScreenPosition at = calc.platform.last_click();
    code = key_at(at.row, at.column);
  }
  if (code == 0 || keys::is_event(code)) return 0;
  handle_key(calc, code);
  return code;
}

RunNotices shut_down(Calculator& calc) {
  RunNotices notices;
  notices.stacks_damaged = calc.stack_file.damaged;
  notices.settings_not_saved = save_settings(calc.platform, calc.settings);
  notices.stacks_not_saved = save_stack_file(calc);
  return notices;
}

int run_calculator(Platform& platform, RunNotices* notices, const StartOptions& options) {
  TextScreen& screen = platform.screen();
  // The screen as it was before the calculator drew, put back at the end.
  const int cursor_row = screen.cursor_row();
  const int cursor_column = screen.cursor_column();
  const int cursor_level = screen.cursor_level();
  const std::vector<std::uint8_t> saved = screen.save(WholeScreen);

  auto calc = start_calculator(platform, options);
  while (handle_input(*calc, read_key(*calc)) != keys::Escape) {
  }

  // The one way out, for Escape and for an asked-for end alike: the terminal is given back
  // first, so that nothing that goes wrong while the files are written can keep it.
  screen.restore(WholeScreen, saved);
  screen.move_cursor(cursor_row, cursor_column);
  screen.set_cursor_level(cursor_level);
  platform.present();
  platform.release_terminal();
  RunNotices said = shut_down(*calc);
  if (notices != nullptr) *notices = std::move(said);
  return 0;
}

}  // namespace velmor
