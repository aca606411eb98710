// TerminalPlatform: the calculator on the user's terminal; taking it over and giving it back.
#include "terminal/terminal_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "files/disk_files.h"
#include "files/file_io.h"
#include "keys/escape_delay.h"
#include "keys/key_strings.h"
#include "keys/terminal_description.h"
#include "keys/terminfo_strings.h"
#include "platform/character_set.h"
#include "platform/printable_text.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_output.h"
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

// The terminal's switches for mouse reports and bracketed pastes, and its clipboard form.
struct TerminalModes {
  std::string on;
  std::string off;
  bool clipboard = false;
  std::string restore_tail;  // attributes, cursor and screen, for the emergency restore
};

// Asks whether the terminal sends Escape before an Alt key (private mode 1036: then U+00A0 to
// U+00FF are characters, not Alt keys) and whether it can report keys unambiguously; the
// device attributes query after them is one every terminal answers, so replies to the others
// come before that answer.
constexpr const char* TerminalQueries = "\033[?1036$p\033[?u\033[c";
// Escape, and keys with Alt or Ctrl, as unambiguous sequences; and back to what was before.
constexpr const char* KeyboardProtocolOn = "\033[>1u";
constexpr const char* KeyboardProtocolOff = "\033[<u";

TerminalModes terminal_modes(std::string_view term) {
  TerminalModes modes;
  modes.restore_tail =
      terminfo_string("sgr0") + terminfo_string("cnorm") + terminfo_string("rmcup");
  // Button presses and releases, reported in the SGR form (any cell, any size).
  if (has_terminfo_string("XM") || has_terminfo_string("kmous")) {
    modes.on += "\033[?1000h\033[?1006h";
    modes.off += "\033[?1006l\033[?1000l";
  }
  const InputModes input = input_safety_modes(term);
  modes.on += input.on;
  modes.off = input.off + modes.off;
  modes.clipboard = has_terminfo_string("Ms");
  return modes;
}

// EMFILE or ENFILE when no more descriptors can be opened, else 0.
int descriptor_shortage() {
  const int fd = fcntl(InputFd, F_DUPFD_CLOEXEC, 0);
  if (fd >= 0) {
    close(fd);
    return 0;
  }
  return errno == EMFILE || errno == ENFILE ? errno : 0;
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

// Lets curses leave the full screen (endwin) with its output going nowhere: the terminal is
// given back by our own bytes, which end with the cursor where the user had it.
void silent_endwin() {
  if (isendwin()) return;
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int kept_fd = fcntl(OutputFd, F_DUPFD_CLOEXEC, 0);
  if (null_fd >= 0 && kept_fd >= 0 && dup2(null_fd, OutputFd) == OutputFd) {
    endwin();
    dup2(kept_fd, OutputFd);
  }
  if (null_fd >= 0) close(null_fd);
  if (kept_fd >= 0) close(kept_fd);
}

// final: the destructor calls release_terminal, which no subclass may change under it.
class TerminalPlatform final : public Platform {
 public:
  TerminalPlatform(SCREEN* curses_screen, const termios& saved, const termios& raw,
                   std::unique_ptr<ResizeSignal> resize, TerminalModes modes,
                   KeyDecoder::Setup keys)
      : curses_screen_(curses_screen),
        saved_(saved),
        raw_(raw),
        modes_(std::move(modes)),
        resize_(std::move(resize)),
        input_(InputFd, resize_->fd(), std::move(keys)),
        display_(terminal_size().rows, terminal_size().columns, OutputFd),
        smcup_bytes_(terminfo_string("smcup")) {
    write_all(OutputFd, modes_.on);
    write_all(OutputFd, TerminalQueries);
  }

  ~TerminalPlatform() override {
    release_terminal();
    // The files are written by now: the keys' signals may act again.
    end_key_signal_hold();
    delscreen(curses_screen_);
    std::fflush(stdout);
    disarm_terminal_restore();
  }

  TextScreen& screen() override { return screen_; }

  void present() override {
    if (released_) return;
    take_signals();
    take_resize();  // also outside the full screen, so the wake-up is taken and kept for later
    desktop_.reap();
    // Ending: nothing more is drawn, so a terminal that reads nothing cannot hold the exit up.
    if (in_shell_ || ending()) return;
    take_keyboard_protocol();
    display_.present(screen_);
  }

  void repaint() override {
    display_.invalidate();  // the terminal's cells are unknown: clear it and send every cell
    present();
  }

  std::optional<InputEvent> wait_input_or_tick() override { return next_input(true); }

  // Without ticks the wait ends only with an input.
  InputEvent wait_input() override { return *next_input(false); }

  bool key_waiting() override {
    if (ready_ || ending()) return true;
    input_.poll_now();
    ready_ = take_key();
    if (input_.closed() && !ready_) terminal_lost();
    return ready_.has_value() || ending();
  }

  // Once asked to end, Escape, which stops a play; the main loop then reads Escape again.
  std::optional<InputEvent> take_typed_input() override {
    if (ending()) return InputEvent::of_key(keys::Escape);
    if (!ready_) {
      input_.poll_now();
      ready_ = take_key();
      if (input_.closed() && !ready_) {
        terminal_lost();
        return InputEvent::of_key(keys::Escape);
      }
    }
    return std::exchange(ready_, std::nullopt);
  }

  std::time_t now_seconds() override { return wall_seconds(); }
  std::optional<std::tm> local_time() override { return local_time_now(); }
  std::int64_t hundredths() override { return monotonic_hundredths(); }

  void sleep_until_hundredths(std::int64_t target) override {
    for (;;) {
      present();
      const std::int64_t now = monotonic_hundredths();
      if (now >= target || ending()) return;
      const std::int64_t deadline = monotonic_milliseconds() + (target - now) * 10;
      // Keys typed meanwhile are decoded and stay queued.
      if (input_.wait(deadline, false) == TerminalInput::Woken::Closed) terminal_lost();
    }
  }

  // A terminal has one bell: the pitch is not its to choose.
  void sound(int /*timer_divisor*/) override {
    if (in_shell_)
      write_all(OutputFd, "\a");
    else
      beep();
  }

  // The desktop's own tool first: a terminal may refuse the copy it is sent (xterm does by
  // default) or have no such form at all.
  CopyOutcome copy_to_clipboard(const std::string& text) override {
    const std::string utf8 = utf8_of_screen_text(text);
    if (desktop_.copy(utf8)) return CopyOutcome::Taken;
    if (!modes_.clipboard) return CopyOutcome::NoClipboard;
    const char* form = tigetstr("Ms");
    const std::string encoded = base64(utf8);
    char selection[] = "c";
    const char* filled = tiparm(form, selection, encoded.c_str());
    if (filled == nullptr) return CopyOutcome::NoClipboard;
    write_all(OutputFd, filled);
    return CopyOutcome::SentToTerminal;
  }

  void begin_shell() override {
    if (in_shell_ || released_) return;
    // The command runs on the calculator's own screen, the whole terminal cleared in the
    // colours of the cleared model with the cursor at the top left, so the user's screen is
    // never touched; it gets the terminal modes as they were found.
    display_.show_blank(screen_.at(0, 0));
    write_all(OutputFd, modes_off());
    set_terminal_restore_bytes(modes_.restore_tail);  // the modes are off already: once is all
    tcsetattr(InputFd, TCSANOW, &saved_);
    cooked_ = true;
    in_shell_ = true;
  }

  int run_shell(const std::string& command_line) override {
    if (!cooked_) tcsetattr(InputFd, TCSANOW, &saved_);
    cooked_ = true;
    std::fflush(stdout);
    CommandTerminal terminal;
    terminal.fd = InputFd;
    terminal.on_stop = [this] {
      // Stopped with the command: the user's shell gets its own screen and modes back.
      write_to_terminal(OutputFd, modes_.restore_tail);
      tcsetattr(InputFd, TCSANOW, &saved_);
    };
    terminal.on_continue = [this] {
      // A fresh command screen; the command goes on where it was.
      write_to_terminal(OutputFd, smcup_bytes_);
      display_.show_blank(screen_.at(0, 0));
    };
    const int status = run_command_line("/bin/sh", command_line, terminal);
    // What was typed while the command ran was meant for it, not for the pause after it.
    tcsetattr(InputFd, TCSAFLUSH, &raw_);
    cooked_ = false;
    take_continued();  // a stop of the command has been dealt with above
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
    if (cooked_) tcsetattr(InputFd, TCSANOW, &raw_);
    // A command that left the alternate screen itself is followed back onto it; this form
    // keeps the cursor position saved at start, which the exit goes back to.
    if (smcup_bytes_.find("\033[?1049h") != std::string::npos) write_all(OutputFd, "\033[?1047h");
    write_all(OutputFd, modes_on());
    set_terminal_restore_bytes(modes_off() + modes_.restore_tail);
    cooked_ = false;
    in_shell_ = false;
    fit_display();
    present();
  }

  void release_terminal() override {
    if (released_) return;
    released_ = true;
    if (in_shell_) std::fflush(stdout);
    silent_endwin();
    // During a command the modes are off already; the keyboard push is taken off only once.
    write_to_terminal(OutputFd,
                      in_shell_ ? modes_.restore_tail : modes_off() + modes_.restore_tail);
    // From here the terminal's keys raise signals again; none may end the program before
    // the files are written.
    hold_key_signals();
    tcsetattr(InputFd, TCSANOW, &saved_);
    // Given back: a signal from now on has nothing more to restore, and writing the files
    // has nothing to do with the terminal, so the deadline after SIGTERM is called off.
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

  std::string lock_file(const std::string& name) override { return file_locks_.lock_file(name); }
  void unlock_file(const std::string& name) override { file_locks_.unlock_file(name); }

  std::string write_file(const std::string& name, const std::string& contents) override {
    return write_disk_file(name, contents);
  }

 private:
  static bool ending() { return ending_signal() != 0; }

  // The next key or event; with ticks, nullopt once the wall clock's second has changed.
  // Once asked to end, every wait answers Escape: dialogs close and the main loop ends.
  std::optional<InputEvent> next_input(bool ticks) {
    if (!ticks && in_shell_) keys_without_echo();  // the pause after a command
    const std::time_t started = wall_seconds();
    for (;;) {
      present();
      if (ending()) return InputEvent::of_key(keys::Escape);
      const std::int64_t deadline = ticks ? monotonic_milliseconds() + milliseconds_to_next_second()
                                          : TerminalInput::NoDeadline;
      if (auto key = take_key()) return key;
      switch (input_.wait(deadline, true)) {
        case TerminalInput::Woken::Key:
          if (auto key = take_key()) return key;
          break;
        case TerminalInput::Woken::Deadline:
          if (ticks && wall_seconds() != started) return std::nullopt;
          break;
        case TerminalInput::Woken::Wake:
          break;  // the next present repaints
        case TerminalInput::Woken::Closed:
          terminal_lost();
          break;
      }
    }
  }

  // Job control: a stop request gives the terminal back fully and stops; going on (after
  // our own stop or anyone's) takes it again with every mode and repaints it whole.
  void take_signals() {
    if (in_shell_) return;  // the command's stops are handled where it is waited for
    if (take_stop_request() && !ending()) {
      silent_endwin();
      write_to_terminal(OutputFd, modes_off() + modes_.restore_tail);
      tcsetattr(InputFd, TCSANOW, &saved_);
      stop_self();
      resume();
    } else if (take_continued()) {
      resume();
    }
  }

  void resume() {
    take_continued();
    if (ending()) return;
    tcsetattr(InputFd, TCSANOW, &raw_);
    enter_full_screen(OutputFd, terminal_size().rows);
    write_all(OutputFd, modes_on());
    fit_display();
  }

  void take_resize() {
    if (!resize_->take() && !resize_pending_) return;
    if (in_shell_)
      resize_pending_ = true;
    else
      fit_display();
  }

  // The display made the terminal's size as it is now, every cell to be sent again; a resize
  // that came meanwhile is taken with it.
  void fit_display() {
    resize_->take();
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
    write_all(OutputFd, KeyboardProtocolOn);
    set_terminal_restore_bytes(modes_off() + modes_.restore_tail);
  }

  // The next decoded input the calculator can use: a click is kept only when it falls on the
  // calculator's screen, and its place is turned into screen cells.
  std::optional<InputEvent> take_key() {
    if (input_.take_refusal()) sound(RefusalTone);
    if (ready_) return std::exchange(ready_, std::nullopt);
    while (auto input = input_.next()) {
      if (input->kind == InputEvent::Kind::MiddleClick) {
        if (in_shell_ || refused_behind_notice(*input)) continue;
        if (auto pasted = middle_click_paste(*input)) return pasted;
        continue;
      }
      if (input->kind != InputEvent::Kind::Click) {
        if (refused_behind_notice(*input)) continue;
        return input;
      }
      const auto at = display_.screen_cell(input->cell.row, input->cell.column);
      if (!at || in_shell_) continue;
      input->cell = ScreenPosition{at->first, at->second};
      return input;
    }
    return std::nullopt;
  }

  // A middle click pastes the primary selection, read through the desktop's tool, as a
  // bracketed paste would, and a selection past the paste limit is refused as such a paste is.
  // Without a tool the click goes on to say how the terminal's own paste is had.
  std::optional<InputEvent> middle_click_paste(const InputEvent& click) {
    PrimarySelection selection = desktop_.read_primary(KeyDecoder::MaxPasteBytes);
    switch (selection.kind) {
      case PrimarySelection::Kind::Text:
        return InputEvent::paste(cp437_text(selection.text));
      case PrimarySelection::Kind::TooLong:
        sound(RefusalTone);
        return std::nullopt;
      case PrimarySelection::Kind::Unavailable:
        break;
    }
    return click;
  }

  // While the too-small notice hides the calculator, what is typed would act unseen: only
  // Escape (quit and save) and Ctrl-L (redraw) act; any other key or a paste is refused with a
  // tone, a wheel turn quietly. A click never gets here, as it falls on no screen cell.
  bool refused_behind_notice(const InputEvent& input) {
    if (in_shell_ || !display_.too_small()) return false;
    if (input.is_key(keys::Escape) || input.is_key(keys::CtrlL)) return false;
    if (input.kind != InputEvent::Kind::Wheel) sound(RefusalTone);
    return true;
  }

  // A key is awaited outside the full screen (after a command): read it raw, unechoed.
  void keys_without_echo() {
    if (!cooked_) return;
    tcsetattr(InputFd, TCSANOW, &raw_);
    cooked_ = false;
  }

  // The terminal hung up without a signal: the program ends as on SIGHUP, through the
  // normal exit.
  static void terminal_lost() { note_ending(SIGHUP); }

  SCREEN* curses_screen_;
  termios saved_;
  termios raw_;
  TerminalModes modes_;
  DesktopClipboard desktop_;  // its tools are looked for at the first copy or paste
  std::unique_ptr<ResizeSignal> resize_;
  DiskFileLocks file_locks_;
  TerminalInput input_;
  TextScreen screen_;
  TerminalDisplay display_;
  std::string smcup_bytes_;
  bool in_shell_ = false;
  bool cooked_ = false;
  bool released_ = false;
  bool resize_pending_ = false;
  bool keyboard_protocol_ = false;
  std::optional<InputEvent> ready_;  // taken from the input by key_waiting, not yet returned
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
  take_environment_character_set();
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
  // Curses reads a damaged description past its end and crashes: it is checked first.
  if (std::string damage = damaged_terminal_description(term, DescriptionPlaces::of_environment());
      !damage.empty()) {
    disarm_terminal_restore();
    *error = std::move(damage);
    return nullptr;
  }
  use_tioctl(TRUE);
  SCREEN* curses_screen = newterm(nullptr, stdout, stdin);
  if (curses_screen == nullptr) {
    disarm_terminal_restore();
    // The terminal library says only that it failed; the usual reason besides an unknown type
    // is that its description could not be opened for want of a descriptor.
    if (const int lack = descriptor_shortage(); lack != 0) {
      *error = "cannot read the description of the terminal type '" + printable_text(term) +
               "': no file descriptor could be opened (" + std::strerror(lack) + ")";
    } else {
      *error = "cannot use the terminal type '" + printable_text(term) + "'";
    }
    return nullptr;
  }
  if (terminfo_string("cup").empty()) {
    // A terminal that cannot place the cursor cannot show a full screen.
    endwin();
    delscreen(curses_screen);
    tcsetattr(InputFd, TCSANOW, &saved);
    disarm_terminal_restore();
    *error = "the terminal type '" + printable_text(term) + "' cannot place the cursor";
    return nullptr;
  }
  TerminalModes modes = terminal_modes(term);
  set_terminal_restore_bytes(modes.off + modes.restore_tail);
  const std::string restore_tail = modes.restore_tail;  // modes is moved into the platform

  // curses only reads the description: its own set-up goes nowhere and it never draws, as
  // the display composes every frame. Leaving it puts the user's modes back, so raw comes after.
  silent_endwin();
  const termios raw = raw_mode_of(saved);
  tcsetattr(InputFd, TCSANOW, &raw);
  enter_full_screen(OutputFd, terminal_size().rows);

  try {
    KeyDecoder::Setup keys{KeyStrings::of_terminal(), character_set_is_utf8(),
                           escape_delay_from(std::getenv("ESCDELAY"))};
    return std::make_unique<TerminalPlatform>(curses_screen, saved, raw, std::move(resize),
                                              std::move(modes), std::move(keys));
  } catch (const std::exception& e) {
    write_all(OutputFd, restore_tail);
    tcsetattr(InputFd, TCSANOW, &saved);
    delscreen(curses_screen);
    disarm_terminal_restore();
    *error = e.what();
    return nullptr;
  }
}

}  // namespace velmor
