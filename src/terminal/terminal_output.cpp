// The unseen suspend and resume that makes curses batch its output, and whole updates sent in
// one write through a pipe.
#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

namespace velmor {

void batch_curses_output(int output_fd) {
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int kept_fd = fcntl(output_fd, F_DUPFD_CLOEXEC, 0);
  if (null_fd >= 0 && kept_fd >= 0 && dup2(null_fd, output_fd) == output_fd) {
    // What endwin sends to leave the full screen goes nowhere: the terminal stays as it is.
    endwin();
    dup2(kept_fd, output_fd);
    // Resuming now, before colours are started, sends only the full-screen set-up again
    // (no palette reset) and a clear of the still blank screen.
    doupdate();
  }
  if (null_fd >= 0) close(null_fd);
  if (kept_fd >= 0) close(kept_fd);
}

namespace {

// A pipe of this size holds any update of a terminal up to about 400 000 cells.
constexpr int WantedPipeBytes = 1 << 20;

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void update_in_one_write(int output_fd, std::size_t at_most) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    doupdate();
    return;
  }
  const int reader = pipe_fds[0];
  const int writer = pipe_fds[1];
  // A write that does not fit would block curses for ever: only an update that surely fits
  // goes through the pipe.
  int capacity = fcntl(writer, F_SETPIPE_SZ, WantedPipeBytes);
  if (capacity < 0) capacity = fcntl(writer, F_GETPIPE_SZ);
  const int kept_fd = capacity > 0 && static_cast<std::size_t>(capacity) >= at_most
                          ? fcntl(output_fd, F_DUPFD_CLOEXEC, 0)
                          : -1;
  std::string bytes;
  bool piped = false;
  if (kept_fd >= 0) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    if (dup2(writer, output_fd) == output_fd) {
      doupdate();
      dup2(kept_fd, output_fd);
      piped = true;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(kept_fd);
  }
  close(writer);
  if (piped) {
    char buffer[16384];
    for (;;) {
      const ssize_t n = read(reader, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // every writer is closed: the end of what curses wrote
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(reader);
  if (piped)
    write_all(output_fd, bytes);
  else
    doupdate();
}

}  // namespace velmor
