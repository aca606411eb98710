// The emergency restore: precomputed bytes and modes, put back by signal-safe calls only.
#include "tty/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "tty/terminal_resize.h"

namespace velmor {

namespace {

// How long the restore waits for a terminal that reads nothing.
constexpr int RestoreDeadlineMs = 100;
// From an ending signal to the forced end, when the normal exit does not get there first.
constexpr int EndingDeadlineMs = 600;

enum class Handling { None, Fatal, Ending, Stop, Continue };

// What each signal does here; every signal whose default action ends the process is caught.
Handling handling_of(int sig) {
  switch (sig) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
    case SIGTTIN:
    case SIGTTOU:
      return Handling::None;
    case SIGTERM:
    case SIGHUP:
      return Handling::Ending;
    case SIGTSTP:
      return Handling::Stop;
    case SIGCONT:
      return Handling::Continue;
    default:
      return Handling::Fatal;
  }
}

// Faults of the program itself; every other signal comes from outside, and a shell may have
// told the program to ignore it.
bool is_crash(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP ||
         sig == SIGSYS || sig == SIGABRT;
}

constexpr int SignalLimit = 65;  // NSIG on Linux

volatile sig_atomic_t armed = 0;
volatile sig_atomic_t restored = 0;
volatile sig_atomic_t noted_ending = 0;
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t continued = 0;
int input_fd = -1;
int output_fd = -1;
termios saved_modes{};
char restore_bytes[512];
volatile sig_atomic_t restore_length = 0;

struct sigaction previous_actions[SignalLimit];
bool installed[SignalLimit];
std::terminate_handler previous_terminate = nullptr;
bool exit_hook_registered = false;

bool holding_keys = false;
sigset_t mask_before_hold;
int key_signal_held = 0;

sigset_t key_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&set, sig);
  return set;
}

void die_of(int sig) {
  // Die of the signal, as if it had never been caught: it is blocked while a handler runs
  // and is delivered with the default action once it is unblocked.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(sig, &default_action, nullptr);
  raise(sig);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + sig);
}

void on_fatal_signal(int sig) {
  restore_terminal_now();
  // The deadline after SIGTERM or SIGHUP ends the program as that signal would have.
  if (sig == SIGALRM && noted_ending != 0) die_of(noted_ending);
  die_of(sig);
}

void start_ending_deadline() {
  itimerval deadline{};
  deadline.it_value.tv_sec = EndingDeadlineMs / 1000;
  deadline.it_value.tv_usec = (EndingDeadlineMs % 1000) * 1000;
  setitimer(ITIMER_REAL, &deadline, nullptr);
}

void on_ending_signal(int sig) {
  const int saved_errno = errno;
  if (noted_ending == 0) {
    noted_ending = sig;
    start_ending_deadline();
  }
  ResizeSignal::wake();
  errno = saved_errno;
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  stop_requested = 1;
  ResizeSignal::wake();
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  continued = 1;
  ResizeSignal::wake();
  errno = saved_errno;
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
  noted_ending = 0;
  stop_requested = 0;
  continued = 0;
  armed = 1;
  const int last = std::min(SignalLimit - 1, SIGRTMAX);
  for (int sig = 1; sig <= last; ++sig) {
    installed[sig] = false;
    const Handling handling = handling_of(sig);
    if (handling == Handling::None) continue;
    if (sig > SIGSYS && sig < SIGRTMIN) continue;  // reserved by the C library
    if (sigaction(sig, nullptr, &previous_actions[sig]) != 0) continue;
    // SIGALRM is caught even when ignored: it carries the deadline after an ending signal.
    if (!is_crash(sig) && sig != SIGALRM && previous_actions[sig].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch (handling) {
      case Handling::Fatal:
        action.sa_handler = on_fatal_signal;
        sigfillset(&action.sa_mask);  // one restore, not interrupted by another signal
        break;
      case Handling::Ending:
        action.sa_handler = on_ending_signal;
        break;
      case Handling::Stop:
        action.sa_handler = on_stop_signal;
        action.sa_flags = SA_RESTART;
        break;
      case Handling::Continue:
        action.sa_handler = on_continue_signal;
        action.sa_flags = SA_RESTART;
        break;
      case Handling::None:
        break;
    }
    installed[sig] = sigaction(sig, &action, nullptr) == 0;
  }
  previous_terminate = std::set_terminate(on_terminate);
  if (!exit_hook_registered) exit_hook_registered = std::atexit(restore_at_exit) == 0;
}

void set_terminal_restore_bytes(const std::string& bytes) {
  // A signal in the middle sends nothing rather than half old and half new bytes: the length is
  // 0 before the copy begins and given only once the copy is whole. The fences keep the
  // compiler from moving the copy's stores across either store of the length.
  restore_length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t n = std::min(bytes.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, bytes.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restore_length = static_cast<sig_atomic_t>(n);
}

void disarm_terminal_restore() {
  if (armed == 0) return;
  const int last = std::min(SignalLimit - 1, SIGRTMAX);
  for (int sig = 1; sig <= last; ++sig)
    if (installed[sig]) sigaction(sig, &previous_actions[sig], nullptr);
  std::set_terminate(previous_terminate);
  armed = 0;
}

bool write_with_deadline(int fd, const char* bytes, std::size_t length, int deadline_ms) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int waited = 0;
  bool flushed = false;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (waited >= deadline_ms) {
      if (flushed) break;
      // The terminal reads nothing: what it has not read is an old frame; the restore matters.
      tcflush(fd, TCOFLUSH);
      flushed = true;
      continue;
    }
    pollfd wanted{fd, POLLOUT, 0};
    const int step = std::min(20, deadline_ms - waited);
    poll(&wanted, 1, step);
    waited += step;
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
  return done == length;
}

bool write_to_terminal(int fd, const std::string& bytes) {
  return write_with_deadline(fd, bytes.data(), bytes.size(), ending_signal() != 0 ? 100 : 1000);
}

void restore_terminal_now() {
  if (armed == 0 || restored != 0) return;
  restored = 1;
  const int saved_errno = errno;
  const auto length = static_cast<std::size_t>(restore_length);
  std::atomic_signal_fence(std::memory_order_acquire);  // the bytes as they were when published
  write_with_deadline(output_fd, restore_bytes, length, RestoreDeadlineMs);
  tcsetattr(input_fd, TCSANOW, &saved_modes);
  errno = saved_errno;
}

int ending_signal() { return noted_ending; }

void note_ending(int sig) {
  if (noted_ending != 0) return;
  noted_ending = sig;
  start_ending_deadline();
}

void cancel_ending_deadline() {
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
}

bool take_stop_request() {
  if (stop_requested == 0) return false;
  stop_requested = 0;
  return true;
}

bool take_continued() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

void stop_self() {
  struct sigaction default_action {
  }, ours{};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t just_stop, before;
  sigemptyset(&just_stop);
  sigaddset(&just_stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_stop, &before);
  // An orphaned process group (nobody to say fg) has the stop discarded: we go on at once.
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  stop_requested = 0;
}

void hold_key_signals() {
  if (holding_keys) return;
  const sigset_t keys = key_signals();
  holding_keys = sigprocmask(SIG_BLOCK, &keys, &mask_before_hold) == 0;
}

void end_key_signal_hold() {
  if (!holding_keys) return;
  holding_keys = false;
  // Taken from the pending set without being delivered, so no handler or default action runs.
  const sigset_t keys = key_signals();
  const timespec now{};
  for (;;) {
    const int sig = sigtimedwait(&keys, nullptr, &now);
    if (sig < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (sig != SIGTSTP && key_signal_held == 0) key_signal_held = sig;
  }
  sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

int held_key_signal() { return key_signal_held; }

}  // namespace velmor
