// SIGWINCH through a self-pipe: the handler only writes one byte.
#include "tty/terminal_resize.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace velmor {

namespace {

volatile sig_atomic_t wake_fd = -1;
// Set before the byte is written, so that a take() with nothing to take reads nothing.
volatile sig_atomic_t woken = 0;
struct sigaction previous_action {};

void on_resize(int) { ResizeSignal::wake(); }

}  // namespace

ResizeSignal::ResizeSignal() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  // Under a tight descriptor limit the pipe must not take the last ones: the terminal's
  // description and the calculator's files each need one, and a resize is only noticed later
  // without it.
  const int spare = fcntl(fds[0], F_DUPFD_CLOEXEC, 0);
  if (spare < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  close(spare);
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  wake_fd = write_fd_;
  struct sigaction action {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previous_action);
}

ResizeSignal::~ResizeSignal() {
  if (read_fd_ < 0) return;
  sigaction(SIGWINCH, &previous_action, nullptr);
  wake_fd = -1;
  close(read_fd_);
  close(write_fd_);
}

void ResizeSignal::wake() {
  const int saved_errno = errno;
  const char byte = 'w';
  woken = 1;
  if (wake_fd >= 0) {
    [[maybe_unused]] const ssize_t n = write(wake_fd, &byte, 1);
  }
  errno = saved_errno;
}

bool ResizeSignal::take() {
  if (read_fd_ < 0 || woken == 0) return false;
  woken = 0;
  bool any = false;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(read_fd_, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return any;
  }
}

}  // namespace velmor
