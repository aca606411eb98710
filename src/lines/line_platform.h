// LinePlatform: the calculator said in lines of plain text, one line a change, over a device
// that gives the keys, the clocks, the shell and the files.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmor {

struct Calculator;

struct LineOptions {
  // Characters typed are echoed; false where the terminal shows what is typed itself.
  bool echo = true;
  // Keys come a line at a time: a line is answered once all of its keys have run.
  bool line_at_a_time = false;
};

// The line said after a key: "<description>: <X>", the description alone for a mode key
// (one whose trail line shows no X), X alone where the key shows no description.
std::string said_change(const std::string& description, const std::string& x, bool mode);

// Writes bytes to the user in one write. The caller owns nothing after it returns.
using LineWriter = std::function<void(const std::string&)>;

// The screen model is drawn into as ever but never shown. After each key the main loop reads
// it says what the key did: "<description>: <X>", the description alone for a mode, the stack
// for a stack switch, "Error: ..." for an error; a window is said as its lines (a prompt's
// question, a menu's entries numbered, a help page) and answered by what is typed next (a
// menu also by its number). The device gives every input, clock, file and the shell: a call
// the seam gains must be passed on here too.
class LinePlatform final : public Platform {
 public:
  LinePlatform(Platform& device, LineWriter write, LineOptions options = {});

  // The calculator whose changes are said; before it is attached nothing is said of keys.
  void attach(const Calculator& calc) { calc_ = &calc; }
  // A line of its own (the first line, a notice). Blocks on the writer only.
  void say_line(const std::string& text) { emit(text); }

  TextScreen& screen() override { return screen_; }
  void present() override { check_working(); }
  void repaint() override {}
  // Says what the key read before did, then gives the next input.
  std::optional<InputEvent> wait_input_or_tick() override;
  // A window's keys, echoed or turned into its moves; a message box closes at once.
  InputEvent wait_input() override;
  bool key_waiting() override;
  std::optional<InputEvent> take_typed_input() override { return device_.take_typed_input(); }
  bool input_over() override { return synthesized_.empty() && device_.input_over(); }
  void need_full_screen(KeyCode key) override { device_.need_full_screen(key); }
  std::time_t now_seconds() override { return device_.now_seconds(); }
  std::optional<std::tm> local_time() override;
  std::int64_t hundredths() override;
  void sleep_until_hundredths(std::int64_t target) override;
  void sound(int timer_divisor) override { device_.sound(timer_divisor); }
  void begin_shell() override;
  int run_shell(const std::string& command_line) override;
  void write_line(const std::string& text) override;
  void end_shell() override;
  void release_terminal() override;
  void window_opened(WindowKind kind, const std::vector<std::string>& lines) override;
  void window_closed() override;
  void say(const std::string& text) override;
  bool speaks_lines() override { return true; }
  CopyOutcome copy_to_clipboard(const std::string& text) override {
    return device_.copy_to_clipboard(text);
  }
  std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) override {
    return device_.read_file(name, max_bytes);
  }
  std::string lock_file(const std::string& name) override { return device_.lock_file(name); }
  void unlock_file(const std::string& name) override { device_.unlock_file(name); }
  bool keeps_files() override { return device_.keeps_files(); }
  std::string write_file(const std::string& name, const std::string& contents) override {
    return device_.write_file(name, contents);
  }
  bool has_file(const std::string& name) override { return device_.has_file(name); }
  std::string rename_file(const std::string& from, const std::string& to) override {
    return device_.rename_file(from, to);
  }

 private:
  // A window open, and what of it has been typed or moved to.
  struct Window {
    WindowKind kind = WindowKind::Message;
    std::vector<std::string> lines;
    // A list (a menu, the constants, the trail): what is said of entry i, which entry is
    // highlighted (from 0), and the number of an entry being typed.
    std::vector<std::string> entries;
    int selected = 0;
    std::string number;
    std::size_t answer = 0;  // a prompt's characters typed
    // The constants' symbols and names, for the letters that move to them.
    std::vector<std::string> symbols, names;
    char last_letter = 0;
    int last_letter_entry = -1;
  };

  void begin_key(const InputEvent& input);
  void finish_key();
  std::string effect_line() const;
  void emit(const std::string& text);
  void echo(const std::string& typed);
  void end_echo();
  void check_working();
  std::optional<InputEvent> answer_prompt(Window& w, const InputEvent& input);
  std::optional<InputEvent> answer_list(Window& w, const InputEvent& input);
  void open_list(Window& w);
  void say_entry(const Window& w) { emit(w.entries[static_cast<std::size_t>(w.selected)]); }

  Platform& device_;
  LineWriter write_;
  LineOptions options_;
  TextScreen screen_;
  const Calculator* calc_ = nullptr;
  std::vector<Window> windows_;
  std::deque<InputEvent> synthesized_;  // a menu's moves for the number typed
  std::string echoed_;                  // the characters of the line being typed, as shown
  // The key the main loop read last, until what it did is said.
  bool pending_ = false;
  KeyCode key_ = 0;
  bool key_said_ = false;   // a message, an error or an asking key said it already
  bool cancelled_ = false;  // a prompt was closed with Escape
  bool working_said_ = false;
  std::int64_t started_ = 0;  // hundredths when the key was read
  bool in_shell_ = false;
  int shell_status_ = -1;
  // What the calculator says of a command, said once the keys are the calculator's again.
  std::vector<std::string> shell_lines_;
};

}  // namespace velmor
