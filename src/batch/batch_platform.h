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

// The key the main loop read last: the one every message is said of (a key a window or a
// program's play gives belongs to it). index counts from 0 across the whole list.
struct RunningKey {
  std::size_t index = 0;
  KeyCode key = 0;
};

// Thrown by BatchPlatform when a key that needs the full screen is about to run, typed or
// played: there is none, so the run ends with nothing of that key done.
struct FullScreenRefused {
  RunningKey at;
  KeyCode key;  // the key refused
};

// A message the screen would show (a message box's line, "refused" for the tone), with the key
// it belongs to (for the tone, the key of the list read last, a window's key included).
struct KeyMessage {
  RunningKey at;
  std::string text;  // screen codes
};

// The keys after those given so far, read as they are needed (the lines of standard input):
// fills keys (empty on the call) with the next of them; false when no more will come. May throw
// to end the run where the keys could not be read.
using MoreKeys = std::function<bool(std::vector<KeyCode>& keys)>;

// Reads a file of the current directory as Platform::read_file does (max_bytes + 1 at most).
using FileReader = std::function<std::optional<std::string>(const std::string&, std::size_t)>;

// Keys come from a list in order, to whatever reads next: the main loop through
// wait_input_or_tick(), a window through wait_input(); once the list is done, input is over.
// Draws nothing, sleeps never (its clock jumps), runs no shell and refuses the keys that need
// one, writes no file. What the screen would show as a message (a message box, a refusal tone)
// is kept with the key it belongs to, as is the text of the windows open.
class BatchPlatform final : public Platform {
 public:
  // After keys, more gives the rest of them, when set; the keys run are not kept.
  BatchPlatform(std::vector<KeyCode> keys, FileReader read_file, MoreKeys more = {});

  // Takes more keys when those given are done: it may block on their input.
  bool keys_left();
  // The key the main loop read last.
  const RunningKey& running_key() const { return running_; }
  // The key read last by the main loop or a window: a refusal is said of it, so that a key a
  // window refuses is named, not the key that opened the window.
  const RunningKey& read_last() const { return read_last_; }
  // The messages shown so far, oldest first.
  const std::vector<KeyMessage>& messages() const { return messages_; }
  // The lines of the menu open now (title first), the last opened if several; empty if none.
  std::vector<std::string> open_menu() const;

  TextScreen& screen() override { return screen_; }
  // Nobody sees it: only windows are drawn into it.
  bool shows_screen() const override { return false; }
  void present() override {}
  void repaint() override {}
  // The next key of the list, now the running key; nullopt when none is left.
  std::optional<InputEvent> wait_input_or_tick() override;
  // The next key of the list; throws KeysRunOut when none is left.
  InputEvent wait_input() override;
  bool key_waiting() override { return keys_left(); }
  bool input_over() override { return !keys_left(); }
  // Throws FullScreenRefused.
  void need_full_screen(KeyCode key) override;
  std::time_t now_seconds() override;
  std::optional<std::tm> local_time() override { return std::nullopt; }
  std::int64_t hundredths() override { return hundredths_; }
  void sleep_until_hundredths(std::int64_t target) override;
  void sound(int timer_divisor) override;
  // Never called: the command key is refused before it runs.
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
  std::size_t run_before_ = 0;  // the keys of the lists done before keys_
  MoreKeys more_;
  FileReader read_file_;
  std::int64_t hundredths_ = 0;
  RunningKey running_;
  RunningKey read_last_;  // by the main loop or a window
  std::vector<KeyMessage> messages_;
  std::vector<Window> windows_;
};

}  // namespace velmor
