// The line front end's platform: what each key did, said as one line of plain text.
#include "lines/line_platform.h"

#include <algorithm>
#include <utility>

#include "engine/asking_keys.h"
#include "engine/key_table.h"
#include "ops/stack_ops.h"
#include "platform/command_line_text.h"
#include "screen/constants_window.h"
#include "screen/screen_areas.h"
#include "screen/trail_window.h"
#include "state/calculator.h"

namespace velmor {

namespace {

constexpr std::size_t LongestAnswer = 39;   // what the prompt takes
constexpr std::int64_t WorkingAfter = 20;   // hundredths a play runs before "Working" is said
constexpr const char* EraseOne = "\b \b";   // as a shell rubs out a character
constexpr std::size_t TrailLinesSaid = 10;  // the trail's newest lines said as it opens

// Screen codes in the locale's character set. The frame and shade characters have no place
// in a line; a glyph the character set cannot hold shows as "?".
std::string plain_text(std::string screen_codes) {
  for (char& c : screen_codes) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0xB0 && code <= 0xDF) c = ' ';
  }
  return locale_text(screen_codes);
}

std::string trimmed_end(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The number being typed as it was typed: the exponent after its "e", its sign only when
// negative.
std::string typed_text(const EntryLine& e) {
  std::string text = e.mantissa;
  if (e.editing_exponent || !e.exponent.empty()) {
    text += 'e';
    if (!e.exponent.empty()) text += (e.exponent[0] == '-' ? "-" : "") + e.exponent.substr(1);
  }
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : trimmed_end(text.substr(first));
}

// A window's line with its blanks of alignment made one: read aloud, columns are noise.
std::string spaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return trimmed_end(out);
}

bool is_move(KeyCode key) {
  return key == keys::Up || key == keys::Down || key == keys::PageUp || key == keys::PageDown ||
         key == keys::Home || key == keys::End;
}

bool takes_character(KeyCode key) {
  return (key >= 32 && key <= 126) || (key >= 128 && key <= 255);
}

}  // namespace

std::string said_change(const std::string& description, const std::string& x, bool mode) {
  if (mode && !description.empty()) return description;
  return description.empty() ? x : description + ": " + x;
}

LinePlatform::LinePlatform(Platform& device, LineWriter write, LineOptions options)
    : device_(device), write_(std::move(write)), options_(options) {}

void LinePlatform::emit(const std::string& text) {
  // A line said while a number is typed starts below it; the number is echoed again after.
  std::string bytes = echoed_.empty() ? std::string() : "\n";
  echoed_.clear();
  write_(bytes + trimmed_end(plain_text(text)) + '\n');
}

void LinePlatform::say(const std::string& text) {
  emit(text);
  key_said_ = true;
}

void LinePlatform::echo(const std::string& typed) {
  if (!options_.echo || typed == echoed_) return;
  std::size_t same = 0;
  while (same < typed.size() && same < echoed_.size() && typed[same] == echoed_[same]) ++same;
  std::string bytes;
  for (std::size_t i = same; i < echoed_.size(); ++i) bytes += EraseOne;
  bytes += plain_text(typed.substr(same));
  echoed_ = typed;
  write_(bytes);
}

void LinePlatform::end_echo() {
  if (echoed_.empty()) return;
  echoed_.clear();
  write_("\n");
}

void LinePlatform::begin_key(const InputEvent& input) {
  pending_ = true;
  key_ = input.is_key() ? input.key : KeyCode{0};
  key_said_ = false;
  cancelled_ = false;
  working_said_ = false;
  started_ = device_.hundredths();
  // The description line is blanked, so that a key that shows none is told from one that
  // shows the same as the key before.
  screen_.fill(DescriptionLine, Cell{});
}

std::string LinePlatform::effect_line() const {
  if (cancelled_) return "Cancelled";
  const KeyRow* row = find_key(key_);
  if (row != nullptr && row->operation == switch_stacks) return stack_switch_line(*calc_);
  // A key that shows no description of its own is told by the recording under way, if any.
  const std::string description = shown_description(*calc_);
  if (description.empty())
    return said_change(shown_program_mark(*calc_), shown_x_text(*calc_), false);
  return said_change(description, shown_x_text(*calc_),
                     row != nullptr && row->trail == TrailValue::None);
}

void LinePlatform::finish_key() {
  if (!pending_ || calc_ == nullptr) return;
  pending_ = false;
  const EntryLine& e = calc_->entry;
  // While a number is typed the line is the number; Backspace is never an operation. A key
  // that leaves the number as it was (Ctrl-r ending a recording, a play that stops inside the
  // number it types) is said as any other key, and the number is echoed again after it.
  const bool number_changed =
      e.typing && key_ != keys::CtrlP && (!options_.echo || typed_text(e) != echoed_);
  if (number_changed || key_ == keys::Backspace) {
    echo(e.typing ? typed_text(e) : std::string());
    return;
  }
  end_echo();
  if (key_said_) return;
  // Keys that came on one line are answered once, after the last of them.
  if (options_.line_at_a_time && device_.key_waiting()) return;
  emit(effect_line());
}

std::optional<InputEvent> LinePlatform::wait_input_or_tick() {
  finish_key();
  std::optional<InputEvent> input = device_.wait_input_or_tick();
  if (input && (input->is_key() || input->kind == InputEvent::Kind::Paste)) begin_key(*input);
  return input;
}

InputEvent LinePlatform::wait_input() {
  for (;;) {
    if (!synthesized_.empty()) {
      InputEvent input = std::move(synthesized_.front());
      synthesized_.pop_front();
      return input;
    }
    // The pause after a command, and a message box: the lines are said, nothing is hidden
    // behind them, so they wait for nothing.
    if (in_shell_) return InputEvent::of_key(keys::Enter);
    if (!windows_.empty() &&
        (windows_.back().kind == WindowKind::Message || windows_.back().kind == WindowKind::Error))
      return InputEvent::of_key(keys::CtrlL);
    InputEvent input = device_.wait_input();
    if (windows_.empty()) return input;
    Window& w = windows_.back();
    std::optional<InputEvent> answered = input;
    if (w.kind == WindowKind::Prompt) answered = answer_prompt(w, input);
    if (w.kind == WindowKind::Menu || w.kind == WindowKind::Constants ||
        w.kind == WindowKind::Trail)
      answered = answer_list(w, input);
    if (answered) return std::move(*answered);
  }
}

std::optional<InputEvent> LinePlatform::answer_prompt(Window& w, const InputEvent& input) {
  const bool shown = options_.echo;
  if (input.kind == InputEvent::Kind::Paste) {
    std::string text;
    for (char c : input.text)
      if (takes_character(static_cast<unsigned char>(c)) && w.answer + text.size() < LongestAnswer)
        text += c;
    w.answer += text.size();
    if (shown) write_(plain_text(text));
    return input;
  }
  if (!input.is_key()) return input;
  const KeyCode key = input.typed != 0 ? input.typed : input.key;
  if (key == keys::Enter || key == keys::Escape) {
    if (key == keys::Escape) cancelled_ = true;
    if (shown) write_("\n");
  } else if (key == keys::Backspace) {
    if (w.answer > 0) {
      --w.answer;
      if (shown) write_(EraseOne);
    }
  } else if (takes_character(key) && w.answer < LongestAnswer) {
    ++w.answer;
    if (shown) write_(plain_text(std::string(1, static_cast<char>(key))));
  }
  return input;
}

std::optional<InputEvent> LinePlatform::answer_list(Window& w, const InputEvent& input) {
  const int count = static_cast<int>(w.entries.size());
  if (!input.is_key()) return input;
  const KeyCode key = input.key;
  if (key >= '0' && key <= '9' && w.number.size() < 4) {
    w.number += static_cast<char>(key);
    if (options_.echo) write_(std::string(1, static_cast<char>(key)));
    return std::nullopt;
  }
  if (key == keys::Backspace && !w.number.empty()) {
    w.number.pop_back();
    if (options_.echo) write_(EraseOne);
    return std::nullopt;
  }
  if (key == keys::Enter && !w.number.empty()) {
    const int n = std::stoi(w.number);
    w.number.clear();
    if (options_.echo) write_("\n");
    if (n < 1 || n > count) {
      device_.sound(RefusalTone);
      return std::nullopt;
    }
    // The entry is reached as the arrows would reach it, then chosen. The trail's numbers
    // count from its oldest line, which is where the window is furthest from.
    const bool from_end = w.kind == WindowKind::Trail;
    synthesized_.push_back(InputEvent::of_key(from_end ? keys::End : keys::Home));
    const int moves = from_end ? count - n : n - 1;
    for (int i = 0; i < moves; ++i)
      synthesized_.push_back(InputEvent::of_key(from_end ? keys::Up : keys::Down));
    synthesized_.push_back(InputEvent::of_key(keys::Enter));
    w.selected = n - 1;
    return std::nullopt;
  }
  if (count == 0) return input;
  // The constants' letters: the constant each goes to, as the window finds it.
  if (w.kind == WindowKind::Constants &&
      ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))) {
    std::vector<ListedConstant> listed(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < listed.size(); ++i) {
      listed[i].symbol = w.symbols[i];
      listed[i].name = w.names[i];
    }
    const char letter = static_cast<char>(key);
    const bool again = letter == w.last_letter && w.selected == w.last_letter_entry;
    const std::optional<std::size_t> from =
        again ? std::optional<std::size_t>(static_cast<std::size_t>(w.selected)) : std::nullopt;
    if (const std::optional<std::size_t> c = constant_for_letter(listed, letter, from)) {
      w.selected = static_cast<int>(*c);
      say_entry(w);
    }
    w.last_letter = letter;
    w.last_letter_entry = w.selected;
    return input;
  }
  // The constants' pages count their group titles as lines: they are left to the arrows.
  const bool paged = key == keys::PageUp || key == keys::PageDown;
  if (paged && w.kind == WindowKind::Constants) return std::nullopt;
  if (is_move(key)) {
    const int page = w.kind == WindowKind::Trail ? TrailRows : count;
    int target = w.selected;
    if (key == keys::Up) target -= 1;
    if (key == keys::Down) target += 1;
    if (key == keys::PageUp) target -= page;
    if (key == keys::PageDown) target += page;
    if (key == keys::Home) target = 0;
    if (key == keys::End) target = count - 1;
    w.selected = std::clamp(target, 0, count - 1);
    say_entry(w);
  }
  return input;
}

bool LinePlatform::key_waiting() {
  check_working();
  return !synthesized_.empty() || device_.key_waiting();
}

std::optional<std::tm> LinePlatform::local_time() {
  check_working();
  return device_.local_time();
}

std::int64_t LinePlatform::hundredths() {
  check_working();
  return device_.hundredths();
}

void LinePlatform::sleep_until_hundredths(std::int64_t target) {
  // A glimpse of the part not shown (I) lasts while the calculator sleeps: it is said then.
  if (pending_ && calc_ != nullptr && !calc_->programs.playing()) {
    const std::string part = shown_stack_part(*calc_);
    if (part != (calc_->run.imaginary_mode ? "IMAG" : "REAL"))
      emit(part + ": " + shown_x_text(*calc_));
  }
  device_.sleep_until_hundredths(target);
  check_working();
}

// A play that runs long is said to be at work once, so that the silence is not a hang.
void LinePlatform::check_working() {
  if (!pending_ || working_said_ || calc_ == nullptr || !calc_->programs.playing()) return;
  if (device_.hundredths() - started_ < WorkingAfter) return;
  working_said_ = true;
  emit("Working");
}

void LinePlatform::begin_shell() {
  end_echo();
  in_shell_ = true;
  shell_status_ = -1;
  shell_lines_.clear();
  device_.begin_shell();
}

int LinePlatform::run_shell(const std::string& command_line) {
  shell_status_ = device_.run_shell(command_line);
  return shell_status_;
}

void LinePlatform::write_line(const std::string& text) {
  if (!in_shell_) return;
  // The pause is for a screen that comes back over the command's output; lines have none.
  if (text == "Press a key...") return;
  shell_lines_.push_back(text);
}

void LinePlatform::end_shell() {
  if (!in_shell_) return;
  const bool status_said = std::any_of(shell_lines_.begin(), shell_lines_.end(), [](auto& line) {
    return line.rfind("Exit status", 0) == 0;
  });
  if (shell_status_ >= 0 && !status_said)
    shell_lines_.push_back("Exit status " + std::to_string(shell_status_));
  in_shell_ = false;
  // Keys typed before the terminal is the calculator's again go to the command (the end of the
  // shell flushes them), so nothing is said until then that a user might answer at once.
  device_.end_shell();
  for (const std::string& line : shell_lines_) emit(line);
  shell_lines_.clear();
}

void LinePlatform::release_terminal() {
  end_echo();
  device_.release_terminal();
}

void LinePlatform::window_opened(WindowKind kind, const std::vector<std::string>& lines) {
  Window opened;
  opened.kind = kind;
  opened.lines = lines;
  windows_.push_back(std::move(opened));
  Window& w = windows_.back();
  // A play answers its windows itself: only what stops it (a message, an error) is said.
  const bool played = calc_ != nullptr && calc_->programs.playing() && !calc_->programs.stopped;
  if (played && kind != WindowKind::Error && kind != WindowKind::Message) return;
  switch (kind) {
    case WindowKind::Error:
      if (lines.size() >= 2) say("Error: " + lines[1]);
      break;
    case WindowKind::Message:
      if (lines.size() >= 2) say(lines[1]);
      break;
    case WindowKind::Prompt:
    case WindowKind::Help:
      for (const std::string& line : lines) emit(line);
      break;
    case WindowKind::Menu:
    case WindowKind::Constants:
    case WindowKind::Trail:
      open_list(w);
      break;
  }
}

void LinePlatform::open_list(Window& w) {
  const std::vector<std::string>& lines = w.lines;
  if (w.kind == WindowKind::Menu) {
    if (!lines.empty()) emit(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i)
      w.entries.push_back(std::to_string(i) + ". " + spaced(lines[i]));
    for (const std::string& entry : w.entries) emit(entry);
    return;
  }
  if (w.kind == WindowKind::Constants) {
    std::string group;
    for (const std::string& line : lines) {
      std::vector<std::string> field;
      std::size_t start = 0;
      for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        field.push_back(line.substr(start, tab - start));
      field.push_back(line.substr(start));
      field.resize(5);
      if (field[0] != group) emit(group = field[0]);
      w.symbols.push_back(field[1]);
      w.names.push_back(field[2]);
      w.entries.push_back(std::to_string(w.entries.size() + 1) + ". " + field[1] + ", " + field[2] +
                          ": " + spaced(field[3] + ' ' + field[4]));
      emit(w.entries.back());
    }
    return;
  }
  // The trail: its newest lines, numbered from the oldest so that a number stays its line's.
  for (std::size_t i = 0; i < lines.size(); ++i)
    w.entries.push_back(std::to_string(i + 1) + ". " + spaced(lines[i]));
  w.selected = std::max(0, static_cast<int>(lines.size()) - 1);
  const std::size_t first = lines.size() > TrailLinesSaid ? lines.size() - TrailLinesSaid : 0;
  emit("Trail, " + std::to_string(lines.size()) + " lines");
  for (std::size_t i = first; i < w.entries.size(); ++i) emit(w.entries[i]);
}

void LinePlatform::window_closed() {
  if (!windows_.empty()) windows_.pop_back();
}

}  // namespace velmor
