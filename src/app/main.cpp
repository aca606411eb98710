// velmor: the program entry; arguments, the terminal, and the exit status.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/key_mode.h"
#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "files/file_io.h"
#include "lines/line_run.h"
#include "lines/line_terminal.h"
#include "platform/character_set.h"
#include "platform/printable_text.h"
#include "terminal/terminal_platform.h"
#include "tty/terminal_restore.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VELMOR_ADDRESS_SANITIZER
// When newterm refuses a terminal type the terminal library keeps the block it set up for the
// screen; that one block is the library's, not a leak of the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

namespace {

constexpr const char* Usage = "usage: velmor [--fresh] [--lines] [--help | --version]";
constexpr const char* KeyModeUsage = "velmor -k KEYS [-k KEYS]... [--stack] [--all] [--trail]";

// The stack the calculator needs, with room to spare: a whole session (every dialog, a
// command, full stacks saved) runs in 112 KiB and crashes in 104 KiB.
constexpr rlim_t StackNeededKiB = 256;

// Set when standard output was not open at start: the help or version text then had nowhere
// to go, which is an error even though it was written to /dev/null.
bool standard_output_was_closed = false;

// Descriptors 0, 1 and 2 that were not open come from /dev/null, so that nothing the program
// opens itself (its wake-up pipe, a file) can take their place and be written to as standard
// output or error. False when /dev/null cannot be had.
bool open_missing_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) standard_output_was_closed = true;
    const int opened = open("/dev/null", O_RDWR | O_NOCTTY);  // the lowest free one: fd itself
    if (opened < 0) return false;
    if (opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return true;
}

// The stack size limit in KiB when it is below what the calculator needs.
std::optional<rlim_t> too_small_stack_kib() {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return {};
  if (stack.rlim_cur >= StackNeededKiB * 1024) return {};
  return stack.rlim_cur / 1024;
}

void print_help() {
  std::printf(
      "%s\n"
      "       %s\n"
      "Velmor is a full-screen RPN scientific calculator for the terminal.\n"
      "Run it in an 80x24 or larger terminal; Esc quits and saves the settings to\n"
      "VELMOR.INI, the stacks, registers and last x to VELMOR.STK and the trail (Ctrl-t)\n"
      "to VELMOR.TRL in the current directory, and the next start brings them back.\n"
      "Ctrl-r and a digit record keys into a program slot and Ctrl-p and a digit\n"
      "play them; Esc or Ctrl-c stops a play, and so do 1,000,000 keys played in all.\n"
      "VELMOR.PRG keeps the programs, and --fresh leaves them as they are.\n"
      "  --fresh    start with empty stacks, registers and trail; the VELMOR.STK and\n"
      "             VELMOR.TRL there are kept as VELMOR.STK.old and VELMOR.TRL.old, and\n"
      "             new ones are written at exit\n"
      "  --lines    line mode: one line of plain text says what each key did (for\n"
      "             screen readers, braille displays and terminals without a cursor)\n"
      "  --help     print this text\n"
      "  --version  print the version\n"
      "\n"
      "Key mode runs the same keys without a terminal, on empty stacks with the\n"
      "settings of VELMOR.INI and the programs of VELMOR.PRG, prints X and writes\n"
      "no file:\n"
      "  -k, --keys KEYS  run KEYS, written as words: Enter, Esc, Backspace, Tab, Del,\n"
      "                   Ins, Home, End, PgUp, PgDn, Up, Down, Left, Right, Space,\n"
      "                   F1 to F12, Alt-r, Alt-Shift-a, Ctrl-z, Ctrl-5, Shift-F1,\n"
      "                   also Return, Escape, Delete, BS, PageUp, PageDown, Insert;\n"
      "                   a character is its key (S), a number is typed (1234.5, -40,\n"
      "                   1.5e-3, ff); any other word is an error; # comments.\n"
      "                   - reads them from standard input, a line at a time;\n"
      "                   several -k run in turn\n"
      "  --stack          print the whole current stack, X last, instead of X\n"
      "  --all            print the four stacks, the registers that are set, last x;\n"
      "                   given with --stack, --all wins\n"
      "  --trail          then a line Trail and the run's trail, as Ctrl-t shows it\n"
      "  example: velmor -k '2 Enter 3 +'   prints 5.0000\n"
      "A message the calculator shows goes to standard error and makes the status 1;\n"
      "a word that names no key, or the command key D, makes it 2 and runs nothing\n"
      "(from standard input: the lines before it ran), as does running out of memory.\n"
      "\n"
      "Line mode (--lines, and by itself where TERM cannot place the cursor, as\n"
      "TERM=dumb) is for screen-reader and braille users: the same keys and files,\n"
      "no screen, no colour, no clock. After each key one line says what it did:\n"
      "  Add x+y: 41.5000               an operation and X\n"
      "  Radians mode                   a mode\n"
      "  Stack Y: 3 entries, x 2.0000   a stack switch\n"
      "  Error: Division by 0           an error\n"
      "  Cancelled                      a prompt left with Esc\n"
      "  Working                        a program's play past 200 ms, then its line\n"
      "Typed digits are echoed; a prompt says its question, a menu its entries\n"
      "numbered (type the number and Enter, or use the arrows); PgDn turns help.\n"
      "Asking keys: Ctrl-x says X, Ctrl-w reads the stack, Ctrl-o the modes, Ctrl-e\n"
      "then a key says what that key does. With TERM=dumb inside Emacs each line\n"
      "typed is read as key words, as -k reads them.\n",
      Usage, KeyModeUsage);
}

// One line on standard error, the outside part of it escaped.
void warn(const std::string& what, const std::string& matter) {
  if (!matter.empty())
    std::fprintf(stderr, "velmor: %s%s\n", what.c_str(), velmor::printable_text(matter).c_str());
}

// Standard output once the help or version text is written: 0 when all of it went out, else
// 1 with the reason on standard error (a full disk, a closed pipe, no standard output at all).
int finish_output() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && !standard_output_was_closed) return 0;
  const int error = standard_output_was_closed ? EBADF : errno != 0 ? errno : EIO;
  std::fprintf(stderr, "velmor: cannot write to standard output: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else is opened.
  if (!open_missing_standard_descriptors()) {
    std::fprintf(stderr,
                 "velmor: a standard descriptor is closed and /dev/null cannot be opened\n");
    return 2;
  }
  // Only the character set: it decides which bytes of outside text can be shown as they are.
  // It is read at its first need (the full screen reads it as it starts).
  velmor::take_environment_character_set_when_needed();
  const char* first_option = nullptr;
  velmor::StartOptions start;
  velmor::KeyModeOptions key_mode;
  bool lines_asked = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fresh") == 0) {
      start.fresh = true;
      continue;
    }
    if (std::strcmp(argv[i], "--lines") == 0) {
      lines_asked = true;
      continue;
    }
    std::string missing;
    if (velmor::take_key_option(argc, argv, i, key_mode, missing)) {
      if (missing.empty()) continue;
      std::fprintf(stderr, "velmor: %s; usage: %s\n", missing.c_str(), KeyModeUsage);
      return 2;
    }
    if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0) {
      std::fprintf(stderr, "velmor: unknown argument '%s'; %s, or %s\n",
                   velmor::printable_text(argv[i]).c_str(), Usage, KeyModeUsage);
      return 2;
    }
    if (first_option == nullptr) first_option = argv[i];
  }
  if (first_option != nullptr) {
    if (std::strcmp(first_option, "--help") == 0) {
      print_help();
    } else {
      std::printf("velmor %s\n", VELMOR_VERSION);
    }
    return finish_output();
  }
  // Refused before the terminal is touched: the terminal library itself would crash.
  if (const std::optional<rlim_t> kib = too_small_stack_kib()) {
    std::fprintf(stderr,
                 "velmor: the stack size limit is %llu KiB; the calculator needs %llu KiB "
                 "(raise it with ulimit -s)\n",
                 static_cast<unsigned long long>(*kib),
                 static_cast<unsigned long long>(StackNeededKiB));
    return 2;
  }
  // Key mode needs no terminal: it runs before one is looked for.
  if (!key_mode.keys.empty() || key_mode.output_asked)
    return velmor::run_key_mode(key_mode, standard_output_was_closed);
  std::string error;
  std::unique_ptr<velmor::Platform> platform;
  std::string why;  // in line mode: what chose it
  if (lines_asked) {
    why = "--lines";
  } else if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 &&
             velmor::cannot_place_cursor()) {
    why = "TERM=" + velmor::printable_text(std::getenv("TERM"));
  }
  // Emacs' shell buffer edits and echoes each line itself and sends it whole.
  const char* term = std::getenv("TERM");
  const bool emacs_lines =
      term != nullptr && std::strcmp(term, "dumb") == 0 && std::getenv("INSIDE_EMACS") != nullptr;
  if (!why.empty())
    platform = velmor::open_line_terminal({emacs_lines}, &error);
  else
    platform = velmor::open_terminal_platform(&error);
  if (!platform) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    return 2;
  }
  // What a run killed while it saved left behind; before this run writes anything.
  std::vector<std::string> names;
  for (const velmor::CalculatorFile* file : velmor::CalculatorFiles) names.push_back(file->name);
  velmor::remove_stale_temporaries(".", names);
  velmor::RunNotices notices;
  int status = 0;
  if (!why.empty()) {
    velmor::LineOptions options;
    options.echo = !emacs_lines;
    options.line_at_a_time = emacs_lines;
    const velmor::LineWriter write = [](const std::string& bytes) {
      velmor::write_to_terminal(STDOUT_FILENO, bytes);
    };
    status = velmor::run_lines(*platform, write, options, velmor::first_line(VELMOR_VERSION, why),
                               &notices, start);
  } else {
    status = velmor::run_calculator(*platform, &notices, start);
  }
  platform.reset();  // the terminal is given back before anything is printed
  for (const velmor::FileNotice& file : notices.files) warn("", file.damaged);
  for (const velmor::FileNotice& file : notices.files) warn("", file.kept_old);
  for (const velmor::FileNotice& file : notices.files)
    warn(file.keeps + " not saved to " + file.name + ": ", file.not_saved);
  // Ended by SIGTERM or SIGHUP (after saving, as Escape does), or by Ctrl-C or Ctrl-\ pressed
  // while the files were written: the caller sees that signal.
  int sig = velmor::ending_signal();
  if (sig == 0) sig = velmor::held_key_signal();
  if (sig != 0) {
    velmor::cancel_ending_deadline();
    std::fflush(nullptr);
    // The user asked to quit; nothing went wrong that a core file could show.
    if (sig == SIGQUIT) {
      rlimit no_core{};
      if (getrlimit(RLIMIT_CORE, &no_core) == 0) {
        no_core.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &no_core);
      }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}
