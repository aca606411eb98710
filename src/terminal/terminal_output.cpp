// The unseen suspend and resume that makes curses batch its output.
#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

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

}  // namespace velmor
