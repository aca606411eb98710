// The program's spine: start-up, one key at a time until Escape, number entry, shutdown.
#include "engine/main_loop.h"

#include <algorithm>
#include <optional>

#include "engine/calculator_files.h"
#include "engine/dispatch.h"
#include "engine/entry_characters.h"
#include "engine/entry_line.h"
#include "engine/key_reader.h"
#include "engine/key_table.h"
#include "engine/keystroke_programs.h"
#include "engine/pasted_text.h"
#include "engine/program_key_source.h"
#include "engine/stack_moves.h"
#include "engine/trail_recording.h"
#include "numtext/number_format.h"
#include "ops/random_numbers.h"
#include "screen/big_number.h"
#include "screen/click_map.h"
#include "screen/dialogs.h"
#include "screen/layout.h"
#include "screen/mode_and_description.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/shown_number.h"
#include "state/undo.h"

namespace velmor {

namespace {

void show_x(Calculator& calc) {
  const ScreenView view = screen_view(calc);
  EntryLine& e = calc.entry;
  if (!e.new_number) {
    draw_big_number(view, e.mantissa, e.exponent);
    draw_entry_line(view, e.mantissa, e.exponent);
  } else if (view.shown) {
    draw_big_number(view, shown_number(calc, e.shown_value, calc.settings.signif), "");
  } else {
    // No text to draw, but a refused X counts as when it is shown.
    note_refused_integer(calc, integer_format_refuses(e.shown_value, calc.settings.number_format));
  }
}

// Stores a number being typed into X as any key after it would, without running an
// operation: a paste that follows it then comes in as a number of its own.
void store_typed_number(Calculator& calc) {
  EntryLine& e = calc.entry;
  if (e.new_number) return;
  commit_typed_number(calc);
  end_entry(e);
  e.replace_x = false;
  note_refused_integer(calc, draw_stack_line(screen_view(calc), calc.stacks.entry(0), 0));
}

// A pasted number goes into X with the value its text denotes, lifting the stack as a typed
// number does; it arrives committed, one undo level, and runs no operation.
void paste_number(Calculator& calc, const std::string& text) {
  const PastedNumber pasted = read_pasted_number(text, calc.settings.number_format);
  if (pasted.verdict != PastedNumber::Number) {
    calc.platform.sound(RefusalTone);
    if (pasted.verdict == PastedNumber::TooLong)
      show_message(dialog_view(calc), "Pasted number is longer than 32 bits", ErrorKind);
    draw_description(screen_view(calc), "Paste refused  ");
    return;
  }
  store_typed_number(calc);
  EntryLine& e = calc.entry;
  UndoHistory& history = *calc.history;
  const CalculatorSnapshot before = history.snapshot(calc);
  if (!e.replace_x) push_value(calc, ZeroValue);
  e.replace_x = false;
  Complex& x = calc.stacks.entry(0);
  if (pasted.complex)
    x = {pasted.value, pasted.imaginary};
  else
    calc.active(x) = pasted.value;
  history.record_change(before, calc);
  // The text X is read back from at the next key: the shortest exact one, so nothing is lost.
  e.shown_value = calc.active(x);
  e.mantissa = clipboard_text(e.shown_value, calc.settings.number_format);
  note_pasted_number(calc, text);
  note_refused_integer(calc, draw_stack_line(screen_view(calc), calc.stacks.entry(0), 0));
  draw_description(screen_view(calc), "Pasted         ");
  show_x(calc);
}

}  // namespace

std::unique_ptr<Calculator> start_calculator(Platform& platform, const StartOptions& options) {
  // Every key is read through the programs' key source, so that plays and recordings reach
  // whatever reads keys.
  auto source = std::make_unique<ProgramKeySource>(platform);
  ProgramKeySource& key_source = *source;
  auto calc = std::make_unique<Calculator>(std::move(source), Settings{});
  Calculator& started = *calc;
  key_source.serve(calc->programs);
  calc->programs.before_played_key = [&started] { watch_play(started); };
  if (options.fresh) keep_files_fresh_replaces(*calc);
  read_calculator_files(*calc, ReadAt::BeforeDrawing, options.fresh);
  seed_random(calc->random_state, static_cast<std::int64_t>(platform.now_seconds()));
  TextScreen& screen = calc->screen;
  screen.hide_cursor();
  calc->mode_indicator = draw_screen(screen_view(*calc));
  calc->stacks.zero_all();
  // Undo keeps no level for this: the run starts from the stacks as they came back.
  const std::vector<const CalculatorFile*> read =
      read_calculator_files(*calc, ReadAt::AfterDrawing, options.fresh);
  const bool restored = std::find(read.begin(), read.end(), &StacksFile) != read.end();
  note_refused_integer(*calc, draw_stack_window(screen_view(*calc), calc->stacks.current()));
  draw_angle_mode(screen_view(*calc));
  if (restored) {
    // As after any key: X carries its text to the next key and shows in big digits.
    EntryLine& e = calc->entry;
    e.shown_value = calc->active(calc->stacks.entry(0));
    e.mantissa = carried_text(*calc, e.shown_value, 20);
    show_x(*calc);
  }
  return calc;
}

void finish_typed_number(Calculator& calc) { store_typed_number(calc); }

void handle_key(Calculator& calc, KeyCode key) {
  EntryLine& e = calc.entry;
  const KeyRow* row = find_key(key);
  if (row != nullptr && row->typing == Typing::Apart) {
    row->control(calc);
  } else if (is_entry_character(calc.settings.number_format, key)) {
    type_entry_character(calc, key);
  } else if (key == keys::Backspace) {
    // With nothing typed there is nothing to rub out, and Backspace is no operation key.
    if (e.typing) backspace_entry(e);
  } else if (row != nullptr && row->typing == Typing::Sign && e.typing) {
    toggle_entry_sign(e);
  } else {
    // Before anything of it runs, the typed number not stored either.
    if (row != nullptr && !row->full_screen.empty()) calc.platform.need_full_screen(key);
    dispatch_key(calc, key);
    if (row != nullptr && row->control != nullptr) row->control(calc);
  }
  show_x(calc);
  show_program_mark(calc);
}

KeyCode handle_input(Calculator& calc, const InputEvent& input) {
  KeyCode code = 0;
  switch (input.kind) {
    case InputEvent::Kind::Paste:
      paste_number(calc, input.text);
      return 0;
    case InputEvent::Kind::Wheel:
      return 0;
    case InputEvent::Kind::MiddleClick:
      // No way to read the selection from here: the terminal's own paste still works.
      show_message(dialog_view(calc), "Shift+middle click pastes", MessageKind);
      return 0;
    case InputEvent::Kind::Click:
      code = key_at(input.cell.row, input.cell.column);
      break;
    case InputEvent::Kind::Key:
      code = input.key;
      break;
  }
  if (code == 0) return 0;  // a click where no key is
  handle_key(calc, code);
  finish_full_recording(calc);
  // A program that ran Escape in the main loop ends the run as the typed key does.
  return calc.programs.quit ? keys::Escape : code;
}

const FileNotice& RunNotices::of(std::string_view name) const {
  static const FileNotice none;
  for (const FileNotice& notice : files)
    if (notice.name == name) return notice;
  return none;
}

RunNotices shut_down(Calculator& calc) { return RunNotices{write_calculator_files(calc)}; }

bool run_main_loop(Calculator& calc) {
  for (;;) {
    const std::optional<InputEvent> input = read_input(calc);
    if (!input) return false;
    if (handle_input(calc, *input) == keys::Escape) return true;
  }
}

int run_calculator(Platform& platform, RunNotices* notices, const StartOptions& options) {
  TextScreen& screen = platform.screen();
  // The screen as it was before the calculator drew, put back at the end.
  const int cursor_row = screen.cursor_row();
  const int cursor_column = screen.cursor_column();
  const int cursor_level = screen.cursor_level();
  const std::vector<std::uint8_t> saved = screen.save(WholeScreen);

  auto calc = start_calculator(platform, options);
  note_run_started(*calc);
  tell_damaged_files(*calc);
  run_main_loop(*calc);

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
