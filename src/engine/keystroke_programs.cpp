// Recording and playing keystroke programs through the calculator's key source.
#include "engine/keystroke_programs.h"

#include <optional>
#include <utility>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "ops/operation.h"
#include "platform/key_names.h"
#include "screen/dialogs.h"
#include "screen/mode_and_description.h"
#include "screen/program_mark.h"
#include "screen/screen_view.h"
#include "settings/program_file.h"
#include "state/undo.h"

namespace velmor {

namespace {

// The slot named by the next key, a digit; any other key names none.
std::optional<int> read_slot(Calculator& calc, std::string_view asking) {
  const std::optional<KeyCode> key = read_asked_key(calc, asking);
  if (key && *key >= '0' && *key <= '9') return *key - '0';
  return std::nullopt;
}

// The plays stop where the last key came from, as a message stops them.
void stop_plays_here(KeystrokePrograms& p) {
  const Play& play = p.plays[p.last_key_from.value_or(p.plays.size() - 1)];
  p.stopped = PlayStop{play.slot, play.next};
}

// A recording has ended: the title and description say so, and the file keeps the slot at
// once, where another run can play it; why not is said at the end.
void tell_and_save_recording(Calculator& calc, int slot) {
  show_program_mark(calc);
  draw_description(
      screen_view(calc),
      recording_description(slot, calc.programs.slots[static_cast<std::size_t>(slot)].size()));
  if (!save_program_slot(calc, slot).empty())
    show_message(dialog_view(calc),
                 "Program " + std::to_string(slot) + " not saved to " + ProgramFileName, ErrorKind);
}

}  // namespace

void finish_full_recording(Calculator& calc) {
  if (const std::optional<int> slot = std::exchange(calc.programs.ended_full, std::nullopt))
    tell_and_save_recording(calc, *slot);
}

void record_program_key(Calculator& calc) {
  KeystrokePrograms& p = calc.programs;
  // A recording takes keys from the keyboard; a play cannot start or end one.
  if (p.playing()) {
    calc.platform.sound(RefusalTone);
    return;
  }
  if (p.recording()) {
    const int slot = *p.recording_slot;
    p.slots[static_cast<std::size_t>(slot)] = std::move(p.recorded);
    p.recorded.clear();
    p.recording_slot.reset();
    tell_and_save_recording(calc, slot);
    return;
  }
  // The number being typed belongs before the recording: the keys after it start a new one
  // when played, so they do so now.
  finish_typed_number(calc);
  const std::optional<int> slot = read_slot(calc, "REC ?");
  if (!slot) return;
  p.recording_slot = *slot;
  p.recorded.clear();
  show_program_mark(calc);
}

void play_program_key(Calculator& calc) {
  // As an operation key does; the play's own keys then set last x, the key itself does not.
  finish_typed_number(calc);
  if (const std::optional<int> slot = read_slot(calc, "PLAY ?")) run_play(calc, *slot);
}

void run_play(Calculator& calc, int slot) {
  KeystrokePrograms& p = calc.programs;
  const ProgramKeys& program = p.slots[static_cast<std::size_t>(slot)];
  if (program.empty()) {
    calc.platform.sound(RefusalTone);
    return;
  }
  if (p.plays.size() >= PlayDepthLimit) {
    show_message(dialog_view(calc), "Programs nested too deep", ErrorKind);
    return;
  }
  const bool outermost = !p.playing();
  if (outermost) {
    p.stopped.reset();
    p.quit = false;
    p.play_began = calc.platform.hundredths();
    p.next_look = p.play_began + PlayLookHundredths;
    p.keys_played = 0;
    p.ran_too_long = false;
    p.play_marked = false;
    calc.history->begin_group(calc);
  }
  calc.trail.begin_play(slot);
  p.plays.push_back(Play{slot, program, 0});
  const std::size_t level = p.plays.size() - 1;
  // The play ends however its keys end, also when a reader runs out of input and throws.
  struct Ending {
    Calculator& calc;
    bool outermost;
    ~Ending() {
      KeystrokePrograms& p = calc.programs;
      p.plays.pop_back();
      calc.trail.end_play();
      // A message after this play belongs to the key of the play that called it.
      if (p.last_key_from && *p.last_key_from >= p.plays.size())
        p.last_key_from =
            p.playing() ? std::optional<std::size_t>(p.plays.size() - 1) : std::nullopt;
      if (outermost) {
        p.play_marked = false;
        calc.history->end_group(calc);
      }
    }
  } ending{calc, outermost};
  while (!p.stopped && !p.quit && p.plays[level].has_keys_left()) {
    if (p.before_played_key) p.before_played_key();
    if (p.stopped) break;
    Play& play = p.plays[level];
    const KeyCode key = play.keys[play.next++];
    p.last_key_from = level;
    handle_key(calc, key);
    // Escape read by the main loop ends the run, from a program as when typed.
    if (key == keys::Escape) p.quit = true;
  }
  if (outermost && p.ran_too_long)
    show_message(dialog_view(calc), "Program ran too long", ErrorKind);
  if (outermost && p.stopped) draw_description(screen_view(calc), stop_description(*p.stopped));
}

bool stops_play(const InputEvent& input) {
  return input.is_key(keys::Escape) || input.is_key(keys::CtrlC);
}

void watch_play(Calculator& calc) {
  KeystrokePrograms& p = calc.programs;
  if (!p.playing() || p.stopped) return;
  if (++p.keys_played > PlayKeyCap) {
    p.ran_too_long = true;
    stop_plays_here(p);
    return;
  }
  // The clock costs no system call; the look at the keyboard does, so it waits for the clock.
  if (calc.platform.hundredths() >= p.next_look) look_for_play_stop(calc);
}

void look_for_play_stop(Calculator& calc) {
  KeystrokePrograms& p = calc.programs;
  if (!p.playing() || p.stopped) return;
  const std::int64_t now = calc.platform.hundredths();
  p.next_look = now + PlayLookHundredths;
  while (std::optional<InputEvent> typed = calc.platform.take_typed_input()) {
    if (stops_play(*typed)) {
      stop_plays_here(p);
      calc.platform.sound(RefusalTone);
      return;
    }
    p.typed_meanwhile.push_back(std::move(*typed));
  }
  if (!p.play_marked && now - p.play_began > PlayMarkHundredths) {
    p.play_marked = true;
    show_program_mark(calc);
    calc.platform.present();
  }
}

std::optional<KeyCode> read_asked_key(Calculator& calc, std::string_view asking) {
  draw_program_mark(screen_view(calc), asking);
  for (;;) {
    const InputEvent input = calc.platform.wait_input();
    // A wheel turn is no key; the question stays.
    if (input.kind == InputEvent::Kind::Wheel) continue;
    show_program_mark(calc);
    if (input.is_key()) return input.key;
    return std::nullopt;
  }
}

void show_program_mark(Calculator& calc) {
  const KeystrokePrograms& p = calc.programs;
  std::string mark;
  if (p.recording())
    mark = "REC " + std::string(1, static_cast<char>('0' + *p.recording_slot));
  else if (p.playing() && p.play_marked)
    mark = "PLAY " + std::string(1, static_cast<char>('0' + p.plays.front().slot));
  draw_program_mark(screen_view(calc), mark);
}

std::string stop_description(const PlayStop& stop) {
  std::string text = "P" + std::to_string(stop.slot) + " stop at " + std::to_string(stop.key);
  text.resize(DescriptionWidth, ' ');
  return text;
}

std::string recording_description(int slot, std::size_t keys) {
  const std::string name = "P" + std::to_string(slot);
  std::string text = name + " emptied";
  if (keys > 0) {
    const std::string count = std::to_string(keys) + (keys == 1 ? " key" : " keys");
    text = name + " kept " + count;
    // Past 99 keys the long form does not fit the line.
    if (text.size() > DescriptionWidth) text = name + ": " + count;
  }
  text.resize(DescriptionWidth, ' ');
  return text;
}

std::vector<std::string> program_help_lines(const KeystrokePrograms& programs, std::size_t width) {
  std::vector<std::string> lines;
  for (int slot = 0; slot < ProgramSlots; ++slot) {
    std::string line = "  " + std::to_string(slot) + ": ";
    const ProgramKeys& keys = programs.slots[static_cast<std::size_t>(slot)];
    if (keys.empty()) {
      line += "(empty)";
    } else {
      // The first keys, as VELMOR.PRG writes them: as many as fit, "..." when there are more.
      ProgramKeys first;
      for (KeyCode k : keys)
        if (first.size() <= width && key_name(k)) first.push_back(k);
      std::string written = write_keys(first).value_or("");
      if (first.size() < keys.size() || line.size() + written.size() > width) {
        // Whole words only, then the mark that more follow.
        while (!written.empty() && line.size() + written.size() + 4 > width) {
          const std::size_t blank = written.rfind(' ');
          written.resize(blank == std::string::npos ? 0 : blank);
        }
        written += written.empty() ? "..." : " ...";
      }
      line += written;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace velmor
