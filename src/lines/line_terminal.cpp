// The line front end's terminal: raw keys or key-language lines in, plain bytes out.
#include "lines/line_terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <utility>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>

#include "files/disk_files.h"
#include "files/file_io.h"
#include "keys/escape_delay.h"
#include "keys/key_strings.h"
#include "keys/terminal_description.h"
#include "keys/terminfo_strings.h"
#include "platform/character_set.h"
#include "platform/key_names.h"
#include "platform/printable_text.h"
#include "tty/desktop_clipboard.h"
#include "tty/input_modes.h"
#include "tty/terminal_clipboard.h"
#include "tty/terminal_clock.h"
#include "tty/terminal_input.h"
#include "tty/terminal_resize.h"
#include "tty/terminal_restore.h"
#include "tty/terminal_shell.h"

namespace velmor {

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

bool ending() { return ending_signal() != 0; }

// Lines of the key language read from the terminal, their keys queued in order.
class KeyLines {
 public:
  // Reads what has arrived; false once the input has ended.
  bool read_available() {
    char buffer[4096];
    const ssize_t n = read(InputFd, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return false;
    if (n > 0) held_.append(buffer, static_cast<std::size_t>(n));
    std::size_t end = 0;
    while ((end = held_.find_first_of("\r\n")) != std::string::npos) {
      take_line(held_.substr(0, end));
      held_.erase(0, end + 1);
    }
    return true;
  }
  bool has_key() const { return !keys_.empty(); }
  KeyCode next() {
    const KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // What each line that named no key was, a line of its own in the order they came, said once.
  std::string take_errors() { return std::exchange(errors_, {}); }

 private:
  void take_line(const std::string& line) {
    const ParsedKeys parsed = parse_keys(line);
    if (parsed.error) {
      errors_ +=
          "Error: " + parsed.error->message + " \"" + printable_text(parsed.error->word) + "\"\n";
      return;
    }
    for (const WrittenKey& k : parsed.keys) keys_.push_back(k.code);
  }

  std::string held_;
  std::deque<KeyCode> keys_;
  std::string errors_;
};

class LineTerminal final : public Platform {
 public:
  LineTerminal(bool terminal, const termios& saved, const termios& raw,
               std::unique_ptr<ResizeSignal> wake, InputModes modes, KeyDecoder::Setup keys,
               bool line_at_a_time)
      : terminal_(terminal),
        saved_(saved),
        raw_(raw),
        wake_(std::move(wake)),
        modes_(std::move(modes)),
        input_(InputFd, wake_->fd(), std::move(keys)),
        line_at_a_time_(line_at_a_time) {
    write_to_terminal(OutputFd, modes_.on);
  }

  ~LineTerminal() override {
    release_terminal();
    end_key_signal_hold();
    disarm_terminal_restore();
  }

  TextScreen& screen() override { return screen_; }
  void present() override { take_signals(); }
  void repaint() override {}
  std::optional<InputEvent> wait_input_or_tick() override { return next_input(true); }
  InputEvent wait_input() override { return *next_input(false); }

  // Keys from a file or a pipe are over at its end: the run ends as after the last key.
  bool input_over() override { return !terminal_ && input_ended_; }

  // A play's look at the keyboard: what was typed, without waiting; once the program is asked
  // to end, Escape, which stops the play.
  std::optional<InputEvent> take_typed_input() override {
    take_signals();
    if (ending()) return InputEvent::of_key(keys::Escape);
    if (!ready_ && !line_at_a_time_) input_.poll_now();
    return take_input();
  }

  bool key_waiting() override {
    if (ending()) return true;
    if (line_at_a_time_) return lines_.has_key();
    if (ready_) return true;
    input_.poll_now();
    ready_ = input_.next();
    return ready_.has_value();
  }

  std::time_t now_seconds() override { return wall_seconds(); }
  std::optional<std::tm> local_time() override { return local_time_now(); }
  std::int64_t hundredths() override { return monotonic_hundredths(); }

  void sleep_until_hundredths(std::int64_t target) override {
    for (;;) {
      take_signals();
      const std::int64_t now = monotonic_hundredths();
      if (now >= target || ending()) return;
      const std::int64_t deadline = monotonic_milliseconds() + (target - now) * 10;
      if (line_at_a_time_) {
        wait_readable(deadline);
      } else if (input_.wait(deadline, false) == TerminalInput::Woken::Closed) {
        lost_input();
      }
    }
  }

  // The terminal's bell; a file or a pipe the lines go to gets none.
  void sound(int /*timer_divisor*/) override {
    if (isatty(OutputFd) != 0) write_to_terminal(OutputFd, "\a");
  }

  void begin_shell() override {
    if (in_shell_ || released_) return;
    // The command gets the terminal as it was found.
    write_to_terminal(OutputFd, modes_.off);
    set_terminal_restore_bytes({});
    set_modes(saved_);
    in_shell_ = true;
  }

  int run_shell(const std::string& command_line) override {
    CommandTerminal terminal;
    terminal.fd = terminal_ ? InputFd : -1;
    terminal.on_stop = [this] { set_modes(saved_); };
    const int status = run_command_line("/bin/sh", command_line, terminal);
    take_continued();
    return status;
  }

  void write_line(const std::string& text) override { write_to_terminal(OutputFd, text + '\n'); }
  // Only the desktop's own tool: the terminal's clipboard string is an escape sequence, which
  // line mode never writes.
  CopyOutcome copy_to_clipboard(const std::string& text) override {
    desktop_.reap();
    return desktop_.copy(utf8_of_screen_text(text)) ? CopyOutcome::Taken : CopyOutcome::NoClipboard;
  }

  void end_shell() override {
    if (!in_shell_) return;
    // What was typed while the command ran was meant for it.
    set_modes(raw_, TCSAFLUSH);
    write_to_terminal(OutputFd, modes_.on);
    set_terminal_restore_bytes(modes_.off);
    in_shell_ = false;
  }

  void release_terminal() override {
    if (released_) return;
    released_ = true;
    if (!in_shell_) write_to_terminal(OutputFd, modes_.off);
    hold_key_signals();
    set_modes(saved_);
    set_terminal_restore_bytes({});
    cancel_ending_deadline();
    in_shell_ = false;
  }

  std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) override {
    return read_regular_file(name, max_bytes);
  }

  bool has_file(const std::string& name) override { return has_disk_file(name); }

  std::string rename_file(const std::string& from, const std::string& to) override {
    return rename_regular_file(from, to);
  }

  std::string write_file(const std::string& name, const std::string& contents) override {
    return write_disk_file(name, contents);
  }

  std::string lock_file(const std::string& name) override { return file_locks_.lock_file(name); }
  void unlock_file(const std::string& name) override { file_locks_.unlock_file(name); }

 private:
  DesktopClipboard desktop_;
  DiskFileLocks file_locks_;
  // The next input; with ticks, nullopt once the wall clock's second has changed. Once asked
  // to end, every wait answers Escape: dialogs close and the main loop ends.
  std::optional<InputEvent> next_input(bool ticks) {
    const std::time_t started = wall_seconds();
    for (;;) {
      take_signals();
      if (ending()) return InputEvent::of_key(keys::Escape);
      if (std::optional<InputEvent> input = take_input()) return input;
      // The end of keys that are no terminal's: the main loop ends, a window is closed.
      if (input_ended_)
        return ticks ? std::nullopt : std::optional(InputEvent::of_key(keys::Escape));
      const std::int64_t deadline = ticks ? monotonic_milliseconds() + milliseconds_to_next_second()
                                          : TerminalInput::NoDeadline;
      if (line_at_a_time_) {
        if (!wait_readable(deadline) && ticks && wall_seconds() != started) return std::nullopt;
        continue;
      }
      switch (input_.wait(deadline, true)) {
        case TerminalInput::Woken::Deadline:
          if (ticks && wall_seconds() != started) return std::nullopt;
          break;
        case TerminalInput::Woken::Closed:
          lost_input();
          break;
        case TerminalInput::Woken::Wake:
          wake_->take();  // a signal came: the loop's top acts on it
          break;
        case TerminalInput::Woken::Key:
          break;
      }
    }
  }

  std::optional<InputEvent> take_input() {
    if (line_at_a_time_) {
      if (const std::string errors = lines_.take_errors(); !errors.empty())
        write_to_terminal(OutputFd, errors);
      if (lines_.has_key()) return InputEvent::of_key(lines_.next());
      return std::nullopt;
    }
    if (input_.take_refusal()) sound(RefusalTone);
    if (ready_) return std::exchange(ready_, std::nullopt);
    while (std::optional<InputEvent> input = input_.next()) {
      if (input->kind != InputEvent::Kind::Click) return input;  // no mouse reports are asked for
    }
    return std::nullopt;
  }

  // Waits for a line's bytes until the deadline; true when some were read.
  bool wait_readable(std::int64_t deadline) {
    const std::int64_t now = monotonic_milliseconds();
    const int timeout = deadline == TerminalInput::NoDeadline
                            ? -1
                            : static_cast<int>(std::max<std::int64_t>(0, deadline - now));
    pollfd fds[2] = {{InputFd, POLLIN, 0}, {wake_->fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout) <= 0) return false;
    if ((fds[1].revents & POLLIN) != 0) wake_->take();  // a signal: the caller acts on it
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
    if (!lines_.read_available()) lost_input();
    return true;
  }

  // A terminal that hangs up ends the program as SIGHUP does; keys from a file or a pipe
  // simply end.
  void lost_input() {
    if (terminal_)
      note_ending(SIGHUP);
    else
      input_ended_ = true;
  }

  void set_modes(const termios& modes, int when = TCSANOW) const {
    if (terminal_) tcsetattr(InputFd, when, &modes);
  }

  // Job control: a stop request gives the terminal back and stops; going on takes it again.
  void take_signals() {
    if (in_shell_) return;
    if (take_stop_request() && !ending()) {
      write_to_terminal(OutputFd, modes_.off);
      set_modes(saved_);
      stop_self();
      resume();
    } else if (take_continued()) {
      resume();
    }
  }

  void resume() {
    take_continued();
    if (ending()) return;
    set_modes(raw_);
    write_to_terminal(OutputFd, modes_.on);
  }

  bool terminal_;  // standard input is a terminal, whose modes are set and put back
  termios saved_;
  termios raw_;
  // Readable once a signal came (the window's size, or one the restore notes), so that every
  // wait wakes up for it.
  std::unique_ptr<ResizeSignal> wake_;
  InputModes modes_;
  TerminalInput input_;
  KeyLines lines_;
  bool line_at_a_time_;
  TextScreen screen_;
  std::optional<InputEvent> ready_;
  bool in_shell_ = false;
  bool released_ = false;
  bool input_ended_ = false;
};

// TERM's description set up as the terminal library's own, unless it is so already: false for
// an unset TERM, a description the library does not know, or a damaged one (curses reads it
// past its end and crashes, so it is checked first).
bool load_description() {
  if (cur_term != nullptr) return true;
  const char* term = std::getenv("TERM");
  int status = 0;
  return term != nullptr && *term != '\0' &&
         damaged_terminal_description(term, DescriptionPlaces::of_environment()).empty() &&
         setupterm(term, OutputFd, &status) == OK;
}

// The key strings of TERM's description where there is one; the alternate forms alone where
// TERM names none the terminal library knows.
KeyStrings terminal_key_strings() {
  return load_description() ? KeyStrings::of_terminal() : KeyStrings();
}

}  // namespace

bool cannot_place_cursor() {
  // A damaged description is the screen's to refuse, with its one line.
  if (!load_description()) return false;
  // Line mode follows, on the description loaded here.
  if (terminfo_string("cup").empty()) return true;
  del_curterm(cur_term);  // the full screen sets up its own
  return false;
}

std::unique_ptr<Platform> open_line_terminal(const LineTerminalOptions& options,
                                             std::string* error) {
  // Keys may come from a file or a pipe when line mode is asked for: then no modes are set.
  const bool terminal = isatty(InputFd) != 0;
  termios saved{};
  if (terminal && tcgetattr(InputFd, &saved) != 0) {
    *error = "cannot read the terminal's modes";
    return nullptr;
  }
  tzset();
  auto wake = std::make_unique<ResizeSignal>();
  arm_terminal_restore(InputFd, OutputFd, saved);
  KeyStrings strings = terminal_key_strings();
  // Without a description, or writing to what is no terminal, only plain text is written.
  const char* term = std::getenv("TERM");
  InputModes modes = cur_term != nullptr && isatty(OutputFd) != 0
                         ? input_safety_modes(term == nullptr ? "" : term)
                         : InputModes{};
  set_terminal_restore_bytes(modes.off);
  const termios raw = raw_mode_of(saved);
  if (terminal) tcsetattr(InputFd, TCSANOW, &raw);
  try {
    KeyDecoder::Setup keys{std::move(strings), character_set_is_utf8(),
                           escape_delay_from(std::getenv("ESCDELAY"))};
    return std::make_unique<LineTerminal>(terminal, saved, raw, std::move(wake), std::move(modes),
                                          std::move(keys), options.line_at_a_time);
  } catch (const std::exception& e) {
    if (terminal) tcsetattr(InputFd, TCSANOW, &saved);
    disarm_terminal_restore();
    *error = e.what();
    return nullptr;
  }
}

}  // namespace velmor
