// TerminalPlatform: the calculator on the user's terminal; taking it over and giving it back.
#include "platform/terminal_platform.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "platform/printable_text.h"
#include "platform/terminal_clipboard.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_display.h"
#include "platform/terminal_files.h"
#include "platform/terminal_input.h"
#include "platform/terminal_output.h"
#include "platform/terminal_resize.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_shell.h"

namespace velmor {

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

// A terminfo string without its padding marks ("$<5>"), which only tputs understands.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    text += *p;
  }
  return text;
}

bool has_capability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// The terminal's switches for mouse reports and bracketed pastes, and its clipboard form.
struct TerminalModes {
  std::string on;
  std::string off;
  bool clipboard = false;
  std::string restore_tail;  // attributes, cursor and screen, for the emergency restore
};

// Asks whether the terminal can report keys unambiguously; the device attributes query
// after it is one every terminal answers, so a reply to the first comes before that answer.
constexpr const char* KeyboardProtocolQuery = "\033[?u\033[c";
// Escape, and keys with Alt or Ctrl, as unambiguous sequences; and back to what was before.
constexpr const char* KeyboardProtocolOn = "\033[>1u";
constexpr const char* KeyboardProtocolOff = "\033[<u";

TerminalModes terminal_modes() {
  TerminalModes modes;
  modes.restore_tail = capability("sgr0") + capability("cnorm") + capability("rmcup");
  // Button presses and releases, reported in the SGR form (any cell, any size).
  if (has_capability("XM") || has_capability("kmous")) {
    modes.on += "\033[?1000h\033[?1006h";
    modes.off += "\033[?1006l\033[?1000l";
  }
  modes.on += capability("BE");
  modes.off += capability("BD");
  modes.clipboard = has_capability("Ms");
  return modes;
}

void write_bytes(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(OutputFd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

struct TerminalSize {
  int rows;
  int columns;
};

TerminalSize terminal_size() {
  winsize ws{};
  if (ioctl(OutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    return TerminalSize{ws.ws_row, ws.ws_col};
  return TerminalSize{LINES, COLS};
}

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(SCREEN* curses_screen, const termios& saved, const termios& raw,
                   std::unique_ptr<ResizeSignal> resize, const char* terminal_type,
                   TerminalModes modes)
      : curses_screen_(curses_screen),
        saved_(saved),
        raw_(raw),
        modes_(std::move(modes)),
        resize_(std::move(resize)),
        input_(InputFd, resize_->fd(), terminal_type),
        display_(terminal_size().rows, terminal_size().columns),
        clear_bytes_(capability("clear")),
        show_cursor_bytes_(capability("cnorm")) {
    if (clear_bytes_.empty()) clear_bytes_ = "\033[H\033[2J";
    write_bytes(modes_.on);
    write_bytes(KeyboardProtocolQuery);
  }

  ~TerminalPlatform() override {
    if (!in_shell_) {
      write_bytes(modes_off());
      endwin();
    }
    tcsetattr(InputFd, TCSANOW, &saved_);
    delscreen(curses_screen_);
    std::fflush(stdout);
    disarm_terminal_restore();
  }

  TextScreen& screen() override { return screen_; }

  void present() override {
    take_resize();  // also outside the full screen, so the wake-up is taken and kept for later
    if (in_shell_) return;
    take_keyboard_protocol();
    display_.present(screen_);
  }

  void repaint() override {
    display_.invalidate();  // the terminal's cells are unknown: clear it and send every cell
    present();
  }

  std::optional<KeyCode> wait_key_or_tick() override {
    const std::time_t started = wall_seconds();
    for (;;) {
      present();
      const std::int64_t deadline = monotonic_milliseconds() + milliseconds_to_next_second();
      if (auto key = take_key()) return key;
      switch (input_.wait(deadline, true)) {
        case TerminalInput::Woken::Key:
          if (auto key = take_key()) return key;
          break;
        case TerminalInput::Woken::Deadline:
          if (wall_seconds() != started) return std::nullopt;
          break;
        case TerminalInput::Woken::Wake:
          break;  // the next present repaints
        case TerminalInput::Woken::Closed:
          terminal_lost();
      }
    }
  }

  KeyCode wait_key() override {
    if (in_shell_) keys_without_echo();
    for (;;) {
      present();
      if (auto key = take_key()) return *key;
      switch (input_.wait(TerminalInput::NoDeadline, true)) {
        case TerminalInput::Woken::Key:
          if (auto key = take_key()) return *key;
          break;
        case TerminalInput::Woken::Closed:
          terminal_lost();
        case TerminalInput::Woken::Deadline:
        case TerminalInput::Woken::Wake:
          break;
      }
    }
  }

  bool key_waiting() override {
    if (ready_) return true;
    input_.poll_now();
    ready_ = take_key();
    if (input_.closed() && !ready_) terminal_lost();
    return ready_.has_value();
  }

  std::time_t now_seconds() override { return wall_seconds(); }
  std::string clock_text() override { return local_clock_text(); }
  std::int64_t hundredths() override { return monotonic_hundredths(); }

  void sleep_until_hundredths(std::int64_t target) override {
    for (;;) {
      present();
      const std::int64_t now = monotonic_hundredths();
      if (now >= target) return;
      const std::int64_t deadline = monotonic_milliseconds() + (target - now) * 10;
      // Keys typed meanwhile are decoded and stay queued.
      if (input_.wait(deadline, false) == TerminalInput::Woken::Closed) terminal_lost();
    }
  }

  void sound(int timer_divisor) override {
    last_tone_divisor_ = timer_divisor;
    if (in_shell_)
      write_bytes("\a");
    else
      beep();
  }

  ScreenPosition last_click() const override { return last_click_; }
  std::string take_paste() override { return std::exchange(paste_, {}); }

  void copy_to_clipboard(const std::string& text) override {
    if (!modes_.clipboard) return;
    const char* form = tigetstr("Ms");
    const std::string encoded = base64(utf8_of_screen_text(text));
    char selection[] = "c";
    const char* filled = tiparm(form, selection, encoded.c_str());
    if (filled != nullptr) write_bytes(filled);
  }

  void begin_shell() override {
    if (in_shell_) return;
    write_bytes(modes_off());  // the command gets the terminal as it was
    def_prog_mode();
    endwin();
    tcsetattr(InputFd, TCSANOW, &saved_);
    cooked_ = true;
    write_bytes(clear_bytes_ + show_cursor_bytes_);
    in_shell_ = true;
  }

  int run_shell(const std::string& command_line) override {
    if (!cooked_) tcsetattr(InputFd, TCSANOW, &saved_);
    cooked_ = true;
    std::fflush(stdout);
    const int status = run_command_line("/bin/sh", command_line);
    // What was typed while the command ran was meant for it, not for the pause after it.
    tcsetattr(InputFd, TCSAFLUSH, &raw_);
    cooked_ = false;
    return status;
  }

  void write_line(const std::string& text) override {
    if (!in_shell_) return;  // the full screen is showing: plain text would corrupt it
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

  void end_shell() override {
    if (!in_shell_) return;
    std::fflush(stdout);
    reset_prog_mode();
    write_bytes(modes_on());
    cooked_ = false;
    in_shell_ = false;
    take_resize();
    const TerminalSize size = terminal_size();
    display_.resize(size.rows, size.columns);
    present();
  }

  std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) override {
    return read_regular_file(name, max_bytes);
  }

  std::string write_file(const std::string& name, const std::string& contents) override {
    return replace_file(name, contents);
  }

 private:
  void take_resize() {
    if (!resize_->take() && !resize_pending_) return;
    if (in_shell_) {
      resize_pending_ = true;
      return;
    }
    resize_pending_ = false;
    const TerminalSize size = terminal_size();
    display_.resize(size.rows, size.columns);
  }

  std::string modes_on() const {
    return keyboard_protocol_ ? modes_.on + KeyboardProtocolOn : modes_.on;
  }
  std::string modes_off() const {
    return keyboard_protocol_ ? KeyboardProtocolOff + modes_.off : modes_.off;
  }

  // The terminal said it can report keys unambiguously: from now on it does.
  void take_keyboard_protocol() {
    if (keyboard_protocol_ || !input_.keyboard_protocol_reply()) return;
    keyboard_protocol_ = true;
    write_bytes(KeyboardProtocolOn);
    set_terminal_restore_bytes(modes_off() + modes_.restore_tail);
  }

  // The next decoded key or event the calculator can use: a click is kept only when it falls
  // on the calculator's screen, and its place is turned into screen cells.
  std::optional<KeyCode> take_key() {
    if (ready_) return std::exchange(ready_, std::nullopt);
    while (auto key = input_.next()) {
      if (*key == keys::Paste) {
        paste_ = input_.take_paste();
        return key;
      }
      if (*key != keys::MouseClick) return key;
      const auto at = display_.screen_cell(input_.click_row(), input_.click_column());
      if (!at || in_shell_) continue;
      last_click_ = ScreenPosition{at->first, at->second};
      return key;
    }
    return std::nullopt;
  }

  // A key is awaited outside the full screen (after a command): read it raw, unechoed.
  void keys_without_echo() {
    if (!cooked_) return;
    tcsetattr(InputFd, TCSANOW, &raw_);
    cooked_ = false;
  }

  // The terminal hung up without a signal: end as a hangup would, without saving.
  [[noreturn]] void terminal_lost() {
    restore_terminal_now();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    _exit(128 + SIGHUP);
  }

  SCREEN* curses_screen_;
  termios saved_;
  termios raw_;
  TerminalModes modes_;
  std::unique_ptr<ResizeSignal> resize_;
  TerminalInput input_;
  TextScreen screen_;
  TerminalDisplay display_;
  std::string clear_bytes_;
  std::string show_cursor_bytes_;
  bool in_shell_ = false;
  bool cooked_ = false;
  bool resize_pending_ = false;
  int last_tone_divisor_ = 0;
  bool keyboard_protocol_ = false;
  std::optional<KeyCode> ready_;  // taken from the input by key_waiting, not yet returned
  ScreenPosition last_click_;
  std::string paste_;
};

}  // namespace

std::unique_ptr<Platform> open_terminal_platform(std::string* error) {
  if (isatty(InputFd) == 0) {
    *error = "standard input is not a terminal";
    return nullptr;
  }
  if (isatty(OutputFd) == 0) {
    *error = "standard output is not a terminal";
    return nullptr;
  }
  // Only the character set comes from the environment: numbers look the same everywhere.
  std::setlocale(LC_CTYPE, "");
  tzset();

  termios saved{};
  if (tcgetattr(InputFd, &saved) != 0) {
    *error = "cannot read the terminal's modes";
    return nullptr;
  }
  // Handlers first, so curses leaves the signals to us.
  auto resize = std::make_unique<ResizeSignal>();
  arm_terminal_restore(InputFd, OutputFd, saved);

  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    disarm_terminal_restore();
    *error = "the terminal type is not set (TERM)";
    return nullptr;
  }
  use_tioctl(TRUE);
  SCREEN* curses_screen = newterm(nullptr, stdout, stdin);
  if (curses_screen == nullptr) {
    disarm_terminal_restore();
    *error = "cannot use the terminal type '" + printable_text(term) + "'";
    return nullptr;
  }
  if (capability("cup").empty()) {
    // A terminal that cannot place the cursor cannot show a full screen.
    endwin();
    delscreen(curses_screen);
    tcsetattr(InputFd, TCSANOW, &saved);
    disarm_terminal_restore();
    *error = "the terminal type '" + printable_text(term) + "' cannot place the cursor";
    return nullptr;
  }
  TerminalModes modes = terminal_modes();
  set_terminal_restore_bytes(modes.off + modes.restore_tail);

  const termios raw = raw_mode_of(saved);
  tcsetattr(InputFd, TCSANOW, &raw);
  def_prog_mode();
  typeahead(-1);  // draw everything even while keys are waiting
  // Before the cursor is hidden: the full screen is entered again with the cursor as the
  // user had it, which is what leaving it at the end brings back.
  batch_curses_output(OutputFd);
  curs_set(0);

  try {
    return std::make_unique<TerminalPlatform>(curses_screen, saved, raw, std::move(resize), term,
                                              std::move(modes));
  } catch (const std::exception& e) {
    endwin();
    tcsetattr(InputFd, TCSANOW, &saved);
    delscreen(curses_screen);
    disarm_terminal_restore();
    *error = e.what();
    return nullptr;
  }
}

}  // namespace velmor
