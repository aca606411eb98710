// The seam between the calculator core and the machine: screen, keys, clock, speaker, shell, files.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_event.h"
#include "platform/key_code.h"
#include "platform/text_screen.h"

namespace velmor {

// The timer divisors of the tones the calculator sounds.
inline constexpr int RefusalTone = 1000;  // a key or a paste that cannot be taken
inline constexpr int BurpTone = 6000;

// What became of a copy: a clipboard tool of the desktop took it, it could only be sent to the
// terminal (which may keep it or refuse it), or there was no way to send it at all.
enum class CopyOutcome : std::uint8_t { Taken, SentToTerminal, NoClipboard };

// What a window opened over the screen is: its text is told to the platform as it opens.
// Prompt: its question, answered by the keys that follow; Help: one page of the help text;
// Constants: one line a constant, its group, symbol, name, value and unit apart by tabs;
// Trail: the trail window's lines, the oldest first.
enum class WindowKind : std::uint8_t { Message, Error, Menu, Prompt, Help, Constants, Trail };

// Everything the calculator needs from outside comes through here. Single-threaded: the core
// calls these from its one thread, and no call re-enters the core.
class Platform {
 public:
  virtual ~Platform() = default;

  // The cell model the core draws into. Owned by the platform; lives as long as the platform.
  virtual TextScreen& screen() = 0;

  // Whether anyone sees the screen model. A front end that prints text instead (key mode)
  // says no: the calculator then draws none of its displays (X, the stack window, the clock,
  // the key map), only its windows, whose text it tells through window_opened(). Constant for
  // the platform's life; does not block.
  virtual bool shows_screen() const { return true; }

  // Shows the screen model on the device. Does not block on input; may write to the terminal.
  virtual void present() = 0;

  // Clears the device and draws the whole screen model again, whatever another program left
  // on it. Does not block on input; writes to the terminal.
  virtual void repaint() = 0;

  // Presents, then blocks until an input is decoded or the wall clock's second changes.
  // Returns the input (the caller owns it), or nullopt for a new second. Never spins.
  virtual std::optional<InputEvent> wait_input_or_tick() = 0;

  // Presents, then blocks until an input is decoded. The clock is not involved.
  virtual InputEvent wait_input() = 0;

  // True when a decoded input is queued; does not consume it and does not block.
  virtual bool key_waiting() = 0;

  // An input typed already, taken without blocking and without presenting (a play's look at
  // the keyboard); nullopt when none is waiting. Once the program is asked to end, Escape.
  virtual std::optional<InputEvent> take_typed_input() { return std::nullopt; }

  // True once no input will ever come (key mode's keys have all been read), asked after
  // wait_input_or_tick() gave nullopt: the main loop then ends without running Escape. Does
  // not block.
  virtual bool input_over() { return false; }

  // A key that needs the whole screen for itself (the command key hands it to a shell) is
  // about to run. A platform that has one returns at once; one that has none refuses the key
  // by throwing, which ends the run before any of the key has run. Does not block.
  virtual void need_full_screen(KeyCode) {}

  // Wall-clock time in whole seconds. Does not block.
  virtual std::time_t now_seconds() = 0;

  // The local date and time now, broken down; nullopt when the local time cannot be had. The
  // calculator formats it for the clock line. Does not block.
  virtual std::optional<std::tm> local_time() = 0;

  // A clock counting hundredths of a second (monotonic). Does not block.
  virtual std::int64_t hundredths() = 0;

  // Presents, then sleeps until hundredths() reaches the given count. Keys typed meanwhile
  // stay queued for later reads.
  virtual void sleep_until_hundredths(std::int64_t target) = 0;

  // A short tone; the PC timer divisor is kept for the record (1193182 / divisor Hz).
  virtual void sound(int timer_divisor) = 0;

  // Hands the terminal to a command: leaves full-screen mode with a cleared screen and a
  // visible cursor. Must be paired with end_shell(). Does not block.
  virtual void begin_shell() = 0;
  // Runs the line through /bin/sh and waits for it. Returns its exit status, or -1 when the
  // shell could not be started. Only between begin_shell() and end_shell().
  virtual int run_shell(const std::string& command_line) = 0;
  // Writes a line of plain text to the user (standard output). Only between begin/end_shell.
  virtual void write_line(const std::string& text) = 0;
  // Takes the terminal back into full-screen mode and repaints the whole model.
  virtual void end_shell() = 0;

  // Gives the terminal back as it was found (modes off, the user's own screen, the cursor
  // where it was); nothing is shown after it. Blocks for at most a second on a terminal that
  // reads nothing. Files can still be written afterwards: until the platform is closed, the
  // signals the terminal's keys raise (Ctrl-C, Ctrl-\, Ctrl-Z) are held, so none of them can
  // end the program while it writes them.
  virtual void release_terminal() {}

  // The text of a window as it opens over the screen, in screen codes: a message box's title
  // and line, or a menu's title and the entries it shows. Does not block; the caller owns the
  // lines. The screen model already shows the window, so a platform that draws ignores this.
  virtual void window_opened(WindowKind, const std::vector<std::string>&) {}
  // The window told last by window_opened() has closed. Does not block.
  virtual void window_closed() {}

  // A line of plain text for a front end that speaks in lines (the asking keys' answers); one
  // that shows the screen ignores it. Does not block; the caller owns the text (screen codes).
  virtual void say(const std::string&) {}
  // True for a front end that says lines (say() reaches the user): the asking keys act only
  // there. Does not block.
  virtual bool speaks_lines() { return false; }

  // Puts text (screen codes; the caller keeps it) on the desktop's clipboard through its own
  // tool where one is reachable, else sends it to the terminal. Blocks for at most a second
  // for each tool tried; may write to the terminal. Says which of the three came about.
  virtual CopyOutcome copy_to_clipboard(const std::string&) { return CopyOutcome::NoClipboard; }

  // Reads a whole file of the current directory; nullopt when it cannot be read. Takes at most
  // max_bytes + 1 bytes: a longer result says the file is larger than max_bytes (not read whole).
  virtual std::optional<std::string> read_file(const std::string& name, std::size_t max_bytes) = 0;
  // Replaces a file of the current directory whole (temporary file, then rename), so a failure
  // never leaves a half-written file; keeps what is not a regular file, what the user may not
  // write and what read_file could not read. Returns an empty string, or the reason it failed.
  virtual std::string write_file(const std::string& name, const std::string& contents) = 0;
  // True when something of that name is in the current directory (a dangling link too). Does
  // not block.
  virtual bool has_file(const std::string& name) = 0;
  // Takes the lock every run holds on a file of the current directory while it reads it again
  // and replaces it, so that two runs never write over each other's change. Blocks at most two
  // seconds for another run to let go. Returns an empty string (held, or none can be had there),
  // or why it was not taken; each empty return is paired with unlock_file().
  virtual std::string lock_file(const std::string&) { return {}; }
  // Lets go of the lock lock_file took on the name. Does not block.
  virtual void unlock_file(const std::string&) {}
  // False for a platform that writes no file (key mode): what a run changes lasts as long as the
  // run, and nothing is written as it goes. Does not block.
  virtual bool keeps_files() { return true; }
  // Renames a regular file of the current directory to a new name, replacing a regular file
  // there. Refuses, touching nothing, a file that is not a regular file (a link included) or that
  // the user may not write, and a new name held by something else or write-protected. Does not
  // block. Returns an empty string, or the reason it failed.
  virtual std::string rename_file(const std::string& from, const std::string& to) = 0;
};

}  // namespace velmor
