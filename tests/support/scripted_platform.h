// A platform for tests: keys from a script, a clock the test sets, files and shell in memory.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmor {

// Thrown when the core asks for a key and the script has none left: a test that forgot its
// closing Escape fails loudly instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform();

  // Script building: keys are consumed in order; a tick makes the clock's second change.
  // typed: the character outside ASCII a terminal sent for the key (its Meta form), or 0.
  void type(KeyCode key, std::uint8_t typed = 0) {
    script_.push_back(Event{false, InputEvent::of_key(key, typed)});
  }
  void type_text(const std::string& text);
  void tick() { script_.push_back(Event{true, {}}); }
  // A click (press and release) on a screen cell, a bracketed paste, a wheel turn (-1 up).
  void click(int row, int column);
  void paste(const std::string& text);
  void wheel(int turn) { script_.push_back(Event{false, InputEvent::wheel_turn(turn)}); }
  // A middle click the device could not turn into a paste of the primary selection.
  void middle_click() { script_.push_back(Event{false, InputEvent::middle_click()}); }
  std::size_t keys_left() const { return script_.size(); }

  // The fake clock: wall time in seconds and the hundredths counter.
  void set_time(std::time_t seconds) { wall_ = seconds; }
  // Each read of the hundredths counter moves it on this far, as if every key took that long
  // (0: the counter moves only with ticks and sleeps).
  std::int64_t hundredths_per_read = 0;
  std::time_t wall() const { return wall_; }

  // Shell: the status each run returns, and what ran.
  int shell_status = 0;
  std::vector<std::string> commands_run;
  std::vector<std::string> lines_written;
  int shell_sessions = 0;
  std::function<void()> on_end_shell;  // runs as the shell hands the terminal back

  std::vector<int> tones;
  std::vector<std::string> messages;  // the line of each message box opened, in turn
  std::vector<std::string> clipboard;
  CopyOutcome copy_outcome = CopyOutcome::Taken;  // NoClipboard: no way to take a copy
  int presents = 0;
  int repaints = 0;
  std::map<std::string, std::string> files;
  std::string write_failure;   // when set, write_file fails with this reason
  std::string rename_failure;  // when set, rename_file fails with this reason
  std::string lock_failure;    // when set, lock_file fails with this reason
  // "lock NAME", "read NAME", "write NAME", "unlock NAME": the file calls in their order.
  std::vector<std::string> file_calls;

  TextScreen& screen() override { return screen_; }
  void present() override { ++presents; }
  void repaint() override { ++repaints; }
  std::optional<InputEvent> wait_input_or_tick() override;
  InputEvent wait_input() override;
  bool key_waiting() override;
  // The next input of the script when it comes before the next tick: typed by then.
  std::optional<InputEvent> take_typed_input() override;
  std::time_t now_seconds() override { return wall_; }
  std::optional<std::tm> local_time() override;
  std::int64_t hundredths() override { return hundredths_ += hundredths_per_read; }
  void sleep_until_hundredths(std::int64_t target) override;
  void sound(int timer_divisor) override { tones.push_back(timer_divisor); }
  void begin_shell() override { ++shell_sessions; }
  int run_shell(const std::string& command_line) override;
  void write_line(const std::string& text) override { lines_written.push_back(text); }
  void end_shell() override {
    if (on_end_shell) on_end_shell();
  }
  CopyOutcome copy_to_clipboard(const std::string& text) override {
    if (copy_outcome != CopyOutcome::NoClipboard) clipboard.push_back(text);
    return copy_outcome;
  }
  void window_opened(WindowKind kind, const std::vector<std::string>& lines) override {
    const bool message = kind == WindowKind::Message || kind == WindowKind::Error;
    if (message && lines.size() >= 2) messages.push_back(lines[1]);
  }
  std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) override;
  std::string write_file(const std::string& name, const std::string& contents) override;
  bool has_file(const std::string& name) override { return files.count(name) != 0; }
  std::string lock_file(const std::string& name) override {
    file_calls.push_back("lock " + name);
    return lock_failure;
  }
  void unlock_file(const std::string& name) override { file_calls.push_back("unlock " + name); }
  std::string rename_file(const std::string& from, const std::string& to) override;

 private:
  struct Event {
    bool tick;
    InputEvent input;
  };
  void advance_one_second();

  TextScreen screen_;
  std::deque<Event> script_;
  std::time_t wall_ = 1767225600;  // Thu Jan  1 00:00:00 2026 UTC
  std::int64_t hundredths_ = 0;
};

}  // namespace velmor
