// The calculator's key source: the device's input, with the keys of the programs playing given
// first and the keys typed while a program is recorded kept.
#pragma once
#include <optional>

#include "platform/platform.h"
#include "state/keystroke_programs.h"

namespace velmor {

// Every reader of keys (the main loop, the prompt, the menu, the message box, the help window,
// the wait after a command) asks the platform, so the calculator runs on this one over the
// device: a play then feeds its keys to whatever reads next exactly as if they were typed, and
// a recording sees every key whoever reads it. All else goes to the device unchanged; a call
// the seam gains must be passed on here too.
//
// - A key is read from the innermost play that has keys left, then from what was typed while
//   the plays ran (KeystrokePrograms::typed_meanwhile), then from the device.
//   KeystrokePrograms::before_played_key is called before each played key and may stop the
//   plays.
// - A message box or a tone while a play gave the last key stops every play (PlayStop).
// - While recording, each key read from the device is kept, but one the main loop reads that
//   ends the recording (Ctrl-R, as its row says). What a program cannot hold as keys (a paste,
//   a click or wheel turn in a window, a key with no written name) is refused with the tone and
//   not passed on. A click on the key map is kept as the key it runs. The key after the last
//   ProgramMaxKeys ends the recording with the tone; it runs, and the recording is kept.
class ProgramKeySource final : public Platform {
 public:
  explicit ProgramKeySource(Platform& device) : device_(device) {}
  // The programs whose plays and recording it serves; until then it is the device alone.
  // They outlive this source's use.
  void serve(KeystrokePrograms& programs) { programs_ = &programs; }

  TextScreen& screen() override { return device_.screen(); }
  bool shows_screen() const override { return device_.shows_screen(); }
  void present() override { device_.present(); }
  void repaint() override { device_.repaint(); }
  // A played key does not present: the screen shows when the play is over and input is awaited.
  std::optional<InputEvent> wait_input_or_tick() override;
  InputEvent wait_input() override;
  bool key_waiting() override;
  // The device's: what it gives is a play's look at the keyboard, which keeps it.
  std::optional<InputEvent> take_typed_input() override { return device_.take_typed_input(); }
  // Not while a play has keys left or keys typed meanwhile wait.
  bool input_over() override;
  void need_full_screen(KeyCode key) override { device_.need_full_screen(key); }
  std::time_t now_seconds() override { return device_.now_seconds(); }
  std::optional<std::tm> local_time() override { return device_.local_time(); }
  std::int64_t hundredths() override { return device_.hundredths(); }
  void sleep_until_hundredths(std::int64_t target) override {
    device_.sleep_until_hundredths(target);
  }
  void sound(int timer_divisor) override;
  void begin_shell() override { device_.begin_shell(); }
  int run_shell(const std::string& command_line) override {
    return device_.run_shell(command_line);
  }
  void write_line(const std::string& text) override { device_.write_line(text); }
  void end_shell() override { device_.end_shell(); }
  void release_terminal() override { device_.release_terminal(); }
  void window_opened(WindowKind kind, const std::vector<std::string>& lines) override;
  void window_closed() override { device_.window_closed(); }
  void say(const std::string& text) override { device_.say(text); }
  bool speaks_lines() override { return device_.speaks_lines(); }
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
  enum class Reader { MainLoop, Window };
  // A play not stopped has keys left, or keys typed while the plays ran wait: input of its own,
  // given before the device's.
  bool has_own_input() const;
  std::optional<InputEvent> played_key();
  // The oldest input typed while a play ran, once no play has a key to give.
  std::optional<InputEvent> typed_meanwhile(Reader reader);
  // The recording's look at an input from the device; false when it is refused.
  bool keep(const InputEvent& input, Reader reader);
  void keep_key(KeyCode key);
  void stop_plays();

  Platform& device_;
  KeystrokePrograms* programs_ = nullptr;
};

}  // namespace velmor
