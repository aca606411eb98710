// Starts the real calculator in a fresh folder and terminal; the keys and screen texts tests use.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/terminal_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_SANITIZED 1
#endif
#endif

namespace velmor {

// The tests are built as the program is: under the sanitizers, whose runtime keeps memory and
// descriptors of its own (a pipe to check memory it reports on).
#ifdef VELMOR_SANITIZED
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif

// Bytes a terminal sends for the keys the tests press.
namespace keys {
inline const std::string Enter = "\r";
inline const std::string Escape = "\x1b";
inline const std::string Up = "\x1b[A";
inline const std::string Down = "\x1b[B";
inline std::string alt(char key) { return std::string("\x1b") + key; }
}  // namespace keys

// The background glyph of the default settings (code 177).
inline const std::string Shade = "▒";

std::string repeated(const std::string& text, int times);

// A stack line as drawn: the text, then background up to the 16 columns of the field.
std::string stack_field(const std::string& text);

// The thirteen lines a settings file holds with every default, one "key value" a line.
std::vector<std::string> default_settings_lines();
// The lines of a settings file, line ends (LF or CR LF) removed.
std::vector<std::string> settings_lines(const std::string& contents);
// The first word of each line: the keys a settings file names, in its order.
std::vector<std::string> settings_keys(const std::vector<std::string>& lines);

// What a shell line wrote on standard output, and its exit status (-1 when it did not exit).
struct ShellRun {
  std::string out;
  int status = -1;
};
// Runs a shell line in the folder and waits for it; standard error is left to the test's own.
ShellRun run_in(const std::string& folder, const std::string& line);

// Escape ends the program with status 0 (the failure says how it ended otherwise).
testing::AssertionResult quit_with_escape(TerminalSession& term);
// The number format menu as it shows from (3, 20).
extern const std::string FormatMenuBlock;
// The program ended through signal sig: killed by it, or exited with 128 + sig.
testing::AssertionResult ended_by_signal(const ExitStatus& status, int sig);
// After the end: main screen back, cursor shown, line settings exactly as before the start.
testing::AssertionResult terminal_restored(TerminalSession& term);

// Every switch the program turns on (mouse reports, bracketed paste, Alt and Meta as Escape)
// is off again, or put back as it was, at the end of what it wrote.
testing::AssertionResult modes_off_at_end(const std::string& output);

// The bytes of the installed xterm-256color description (ncurses-base); empty when there is none.
std::string installed_xterm_description();

// The texts of every clipboard write ("ESC ] 52 ; c ; base64" ended by BEL or ESC \) in the
// output; a write whose payload is not base64 shows as "<not base64: ...>".
std::vector<std::string> clipboard_writes(const std::string& output);

// Whether the cell shows the PC text attribute (background high nibble, foreground low).
testing::AssertionResult shows_attribute(const TerminalSession& term, int row, int col,
                                         int attribute);

// Root writes through any mode bits, so a test of permissions runs the program as "nobody"
// instead; an ordinary user runs as itself. A checkout in a private folder (mode 0700, as
// mktemp -d makes) keeps nobody from the program: it then runs a copy of it from a folder
// nobody can reach. Empty when the options are set, else why the program cannot run as
// nobody here (no such user, a working folder nobody cannot reach).
std::string run_unprivileged(TerminalOptions& options);

class CalculatorTest : public ::testing::Test {
 protected:
  // Starts the calculator; `settings` (when given) is written to VELMOR.INI first.
  TerminalSession& launch(int rows = 25, int cols = 80, const std::string* settings = nullptr);
  TerminalSession& launch_with(const TerminalOptions& options);
  TerminalOptions options(int rows = 25, int cols = 80) const;

  // Waits for the title of the full screen at its place in an 80x25 terminal.
  testing::AssertionResult wait_for_main_screen();
  // Presses Escape and waits for a normal exit with status 0.
  testing::AssertionResult quit();
  // Waits until the given stack position (0 = X) shows the text.
  testing::AssertionResult stack_line_shows(int position, const std::string& text);

  TempFolder folder;
  std::unique_ptr<TerminalSession> term;
};

}  // namespace velmor
