// The platform of key mode: keys from a list, a screen model nobody sees, no files written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmor {

// Thrown by BatchPlatform when a dialog waits for a key and none is left: the run ends there,
// with the dialog still open, as the screen would stand after the same keys.
struct KeysRunOut {};

// Reads a file of the current directory as Platform::read_file does (max_bytes + 1 at most).
using FileReader = std::function<std::optional<std::string>(const std::string&, std::size_t)>;

// Keys come from a list in order; the main loop's driver takes the keys it runs with
// take_key() and the dialogs take theirs through wait_input(). Draws nothing, sleeps never (its
// clock jumps), runs no shell, writes no file. What the screen would show as a message (a
// message box, a refusal tone) is kept for the driver, as is the text of the windows open.
class BatchPlatform final : public Platform {
 public:
  BatchPlatform(std::vector<KeyCode> keys, FileReader read_file);

  // The next key for the driver; nullopt when none is left. next_key_index() is its index.
  std::optional<KeyCode> take_key();
  std::size_t next_key_index() const { return next_; }
  bool keys_left() const { return next_ < keys_.size(); }
  // The messages shown since the last call, in screen codes, oldest first.
  std::vector<std::string> take_messages();
  // The lines of the menu open now (title first), the last opened if several; empty if none.
  std::vector<std::string> open_menu() const;

  TextScreen& screen() override { return screen_; }
  void present() override {}
  void repaint() override {}
  // Both give the next key of the list, and throw KeysRunOut when there is none.
  std::optional<InputEvent> wait_input_or_tick() override { return wait_input(); }
  InputEvent wait_input() override;
  bool key_waiting() override { return keys_left(); }
  std::time_t now_seconds() override;
  std::optional<std::tm> local_time() override { return std::nullopt; }
  std::int64_t hundredths() override { return hundredths_; }
  void sleep_until_hundredths(std::int64_t target) override;
  void sound(int timer_divisor) override;
  // There is no screen to hand over: the driver refuses the command key before it runs.
  void begin_shell() override {}
  int run_shell(const std::string&) override { return -1; }
  void write_line(const std::string&) override {}
  void end_shell() override {}
  void window_opened(WindowKind kind, const std::vector<std::string>& lines) override;
  void window_closed() override;
  std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) override;
  std::string write_file(const std::string& name, const std::string& contents) override;
  // A file is there when the reader gives it.
  bool has_file(const std::string& name) override;
  std::string rename_file(const std::string& from, const std::string& to) override;
  bool keeps_files() override { return false; }

 private:
  struct Window {
    WindowKind kind;
    std::vector<std::string> lines;
  };

  TextScreen screen_;
  std::vector<KeyCode> keys_;
  std::size_t next_ = 0;
  FileReader read_file_;
  std::int64_t hundredths_ = 0;
  std::vector<std::string> messages_;
  std::vector<Window> windows_;
};

}  // namespace velmor
