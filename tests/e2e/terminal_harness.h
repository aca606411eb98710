// Runs a program in a pseudo-terminal and reads its screen back through a terminal emulator.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

struct VTerm;
struct VTermScreen;

namespace velmor {

using Millis = std::chrono::milliseconds;

// How long a wait for the screen lasts before it fails.
inline constexpr Millis DefaultDeadline{5000};

struct TerminalOptions {
  std::vector<std::string> argv;  // program path, then its arguments
  std::string working_dir;        // also HOME for the child, so nothing of the caller leaks in
  int rows = 25;
  int cols = 80;
  std::vector<std::string> extra_env;  // "NAME=value" over the clean environment
  bool stdin_from_pipe = false;        // standard input is a pipe (closed at once), not the pty
  bool separate_stderr = false;        // standard error goes to a pipe read by stderr_text()
  std::optional<uid_t> run_as_uid;     // drop to this user (and group) before exec
  std::optional<gid_t> run_as_gid;
};

// One screen colour as the emulator holds it.
struct CellColour {
  bool is_default = false;  // the terminal's own default (SGR 39 / 49), not a chosen colour
  bool indexed = false;
  int index = -1;                             // palette index when indexed
  std::uint8_t red = 0, green = 0, blue = 0;  // resolved through the emulator's palette
};

struct CellInfo {
  std::string glyph;  // UTF-8; a blank for an empty cell
  CellColour fg, bg;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

struct ExitStatus {
  bool exited = false;  // true: normal exit with code; false: killed by signal
  int code = -1;
  int signal = 0;
};

// Text and colours of every cell, for comparing a whole screen before and after something.
struct ScreenSnapshot {
  int rows = 0, cols = 0;
  std::vector<CellInfo> cells;
  const CellInfo& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
};

// A rectangle (inclusive) left out of a snapshot comparison.
struct CellRect {
  int top, left, bottom, right;
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

class TerminalSession {
 public:
  explicit TerminalSession(const TerminalOptions& options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when the child could not be started (the reason is in start_error()).
  bool started() const { return pid_ > 0; }
  const std::string& start_error() const { return start_error_; }
  pid_t pid() const { return pid_; }
  // When the child called execve, read from the monotonic clock (steady_clock) by the child
  // itself just before the call; the epoch when it did not get that far.
  std::chrono::steady_clock::time_point exec_stamp() const { return exec_stamp_; }

  // Sends bytes as a terminal would: "\r" Enter, "\x1b" Escape, "\x1br" Alt-r, "\x1b[A" Up.
  void type(const std::string& bytes);

  // Reads whatever the program wrote within the time given and feeds it to the emulator.
  void pump(Millis timeout);

  // Polls the screen until the condition holds or the deadline passes.
  bool wait_until(const std::function<bool()>& condition, Millis deadline = DefaultDeadline);

  // Waits until the program has written nothing for the quiet time: the screen has settled.
  bool wait_for_quiet(Millis quiet = Millis{150}, Millis deadline = DefaultDeadline);

  // Screen text from (row, col) for the given number of cells, as UTF-8 glyphs.
  std::string text(int row, int col, int count) const;
  std::string row_text(int row) const;
  // The first (row, col) where the text appears on one row, if it does.
  std::optional<std::pair<int, int>> find_text(const std::string& needle) const;
  std::string dump_screen() const;

  // Waits until the block (rows each ending in '|', blank lines ignored) shows from origin.
  testing::AssertionResult expect_screen(const std::string& block, int row, int col,
                                         Millis deadline = DefaultDeadline);
  testing::AssertionResult wait_for_text(int row, int col, const std::string& text,
                                         Millis deadline = DefaultDeadline);
  // Waits until the text appears anywhere on the screen.
  testing::AssertionResult wait_for_text_anywhere(const std::string& text,
                                                  Millis deadline = DefaultDeadline);

  CellInfo cell(int row, int col) const;
  // The emulator's colour for a palette index, for comparing with cell colours.
  CellColour palette_colour(int index) const;
  ScreenSnapshot snapshot() const;
  // Waits until the screen equals the snapshot outside the masked rectangles.
  testing::AssertionResult wait_for_snapshot(const ScreenSnapshot& expected,
                                             const std::vector<CellRect>& masked = {},
                                             Millis deadline = DefaultDeadline);

  // Where the emulator's cursor is, (row, column) from 0.
  std::pair<int, int> cursor_position() const;

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool alt_screen() const { return alt_screen_; }
  bool cursor_visible() const { return cursor_visible_; }

  // Changes the window size the program sees (it gets SIGWINCH) and the emulator's size.
  void resize(int rows, int cols);
  void send_signal(int signal_number);

  // Waits for the child to end; nullopt when it is still running at the deadline.
  std::optional<ExitStatus> wait_for_exit(Millis deadline = DefaultDeadline);
  // The same without reading what the program writes: a terminal that has stopped reading.
  std::optional<ExitStatus> wait_for_exit_unread(Millis deadline);
  // Closes the terminal's side, as a terminal window that is closed does.
  void hang_up();

  // The pty's line settings as set before the start, and as they are now (also after exit:
  // the parent keeps the terminal side open for this).
  const termios& initial_termios() const { return initial_termios_; }
  termios current_termios() const;

  // Everything written to standard error, when it was given its own pipe.
  const std::string& stderr_text() const { return stderr_text_; }
  // Every byte the program wrote to the terminal.
  const std::string& output() const { return output_; }

 private:
  void feed(const char* bytes, std::size_t length);
  void reap(bool block);
  static void on_output(const char* bytes, std::size_t length, void* user);
  static int on_settermprop(int prop, void* value, void* user);

  int rows_, cols_;
  int master_fd_ = -1;
  int slave_fd_ = -1;
  int stderr_fd_ = -1;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point exec_stamp_{};
  std::optional<ExitStatus> exit_status_;
  std::string start_error_;
  std::string stderr_text_;
  std::string output_;
  // While the output after an exit is drained: the marker that ends it, and the bytes held
  // back until they are known not to be part of it.
  std::string drain_marker_;
  std::string drain_held_;
  termios initial_termios_{};
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
};

// Splits an expected block into its rows: each line up to its last '|'; lines without one
// (the blank first and last lines of a raw string) are left out.
std::vector<std::string> block_rows(const std::string& block);
// Number of code points in a UTF-8 text (every glyph the tests use is one cell wide).
int glyph_count(const std::string& utf8);
// The UTF-8 bytes of one code point.
std::string utf8_of(std::uint32_t code_point);

// A fresh folder under the temporary directory, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& contents) const;
  std::optional<std::string> read(const std::string& name) const;

 private:
  std::string path_;
};

// The line-settings words that differ between two termios, as readable text; empty if none.
std::string termios_difference(const termios& expected, const termios& actual);

}  // namespace velmor
