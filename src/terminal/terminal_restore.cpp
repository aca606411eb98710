// The emergency restore: precomputed bytes and modes, put back by signal-safe calls only.
#include "terminal/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace velmor {

namespace {

// Keeps the terminal's modes and closing bytes in file-level state, so that a signal handler, the
// terminate handler or the exit hook can put them back without allocating. Arming stores
// descriptors and modes and then installs the hooks; the closing bytes must be set after it,
// because arming empties them. Whichever hook fires goes through restore_terminal_now, which acts
// while armed is set and restored is not. Disarming hands back the earlier handlers and leaves the
// exit hook with nothing to do.
constexpr int FatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int SignalCount = sizeof FatalSignals / sizeof FatalSignals[0];

// Signals from outside that a shell may have told the program to ignore.
bool respects_ignore(int sig) {
  return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT;
}

volatile sig_atomic_t armed = 0;
volatile sig_atomic_t restored = 0;
int input_fd = -1;
int output_fd = -1;
termios saved_modes{};
char restore_bytes[512];
volatile sig_atomic_t restore_length = 0;

struct sigaction previous_actions[SignalCount];
bool installed[SignalCount];
std::terminate_handler previous_terminate = nullptr;
bool exit_hook_registered = false;

void on_fatal_signal(int sig) {
  restore_terminal_now();
  // Die of the same signal, as if it had never been caught: it is blocked while this
  // handler runs and is delivered with the default action as the handler returns.
  struct sigaction default_action{};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(sig, &default_action, nullptr);
  raise(sig);
}

void on_terminate() {
  restore_terminal_now();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

void restore_at_exit() { restore_terminal_now(); }

}  // namespace

termios raw_mode_of(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // With a minimum of 1 and no timer, a blocking read returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void arm_terminal_restore(int in_fd, int out_fd, const termios& saved) {
  input_fd = in_fd;
  output_fd = out_fd;
  saved_modes = saved;
  restore_length = 0;
  restored = 0;
  armed = 1;
  for (int i = 0; i < SignalCount; ++i) {
    const int sig = FatalSignals[i];
    installed[i] = false;
    if (sigaction(sig, nullptr, &previous_actions[i]) != 0) continue;
    // A program started under nohup has SIGHUP ignored; a handler here would make it die at
    // hang-up after all.
    if (respects_ignore(sig) && previous_actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    installed[i] = sigaction(sig, &action, nullptr) == 0;
  }
  previous_terminate = std::set_terminate(on_terminate);
  // An atexit function cannot be taken back, so later armings reuse the first registration.
  if (!exit_hook_registered) exit_hook_registered = std::atexit(restore_at_exit) == 0;
}

void set_terminal_restore_bytes(const std::string& bytes) {
  // The length is zero during the copy, so a signal arriving halfway writes nothing instead of a
  // mix of old and new bytes.
  restore_length = 0;
  const std::size_t n = std::min(bytes.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, bytes.data(), n);
  restore_length = static_cast<sig_atomic_t>(n);
}

void disarm_terminal_restore() {
  if (armed == 0) return;
  for (int i = 0; i < SignalCount; ++i)
    if (installed[i]) sigaction(FatalSignals[i], &previous_actions[i], nullptr);
  std::set_terminate(previous_terminate);
  armed = 0;
}

void restore_terminal_now() {
  if (armed == 0 || restored != 0) return;
  // Set before the work, so a second fatal signal during the write does not start the restore
  // again.
  restored = 1;
  const int saved_errno = errno;
  const std::size_t length = static_cast<std::size_t>(restore_length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = write(output_fd, restore_bytes + done, length - done);
    // A short write moves on by n; an interrupted one is retried, and other failures still go on
    // to restore the modes.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(input_fd, TCSANOW, &saved_modes);
  errno = saved_errno;
}

}  // namespace velmor
