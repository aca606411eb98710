// The input waits: one poll(2) on the keyboard and the wake descriptor, never a busy loop.
#include "tty/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "tty/terminal_clock.h"

namespace velmor {

// Waits on the keyboard and a wake descriptor with poll(2) and feeds what arrives to the key
// decoder. Input is read through read_once, which sets hold_deadline_ whenever the decoder is left
// with an incomplete sequence; force_overdue_hold has the decoder settle it once that time has
// passed. wait loops until it has a reason to return, while poll_now only takes what is there.
// Once set, closed_ stays set.
TerminalInput::TerminalInput(int input_fd, int wake_fd, KeyDecoder::Setup setup)
    : input_fd_(input_fd), wake_fd_(wake_fd), decoder_(std::move(setup)) {}

void TerminalInput::read_once() {
  char buffer[4096];
  const ssize_t n = read(input_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (decoder_.incomplete()) hold_deadline_ = monotonic_milliseconds() + decoder_.hold_ms();
    return;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
}

void TerminalInput::read_available() {
  for (;;) {
    pollfd fd{input_fd_, POLLIN, 0};
    const int ready = poll(&fd, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    // At end of file poll keeps reporting the descriptor, so without the closed_ test this loop
    // would not end.
    if (ready <= 0 || closed_) return;
    if ((fd.revents & POLLNVAL) != 0) {
      closed_ = true;
      return;
    }
    read_once();
  }
}

void TerminalInput::force_overdue_hold() {
  if (!decoder_.incomplete() || monotonic_milliseconds() < hold_deadline_) return;
  // Bytes already waiting did follow the held ones in time, even if unread until now.
  read_available();
  if (!decoder_.incomplete() || monotonic_milliseconds() < hold_deadline_) return;
  decoder_.force();
  // A stalled paste, say, may hold a new wait; it runs from now.
  if (decoder_.incomplete()) hold_deadline_ = monotonic_milliseconds() + decoder_.hold_ms();
}

TerminalInput::Woken TerminalInput::wait(std::int64_t deadline_ms, bool stop_on_key) {
  for (;;) {
    force_overdue_hold();
    const std::int64_t now = monotonic_milliseconds();
    // Tested before closed_, so keys decoded before the input ended are still handed out.
    if (stop_on_key && decoder_.has_input()) return Woken::Key;
    if (closed_) return Woken::Closed;
    if (deadline_ms != NoDeadline && now >= deadline_ms) return Woken::Deadline;

    std::int64_t timeout = deadline_ms == NoDeadline ? -1 : deadline_ms - now;
    if (decoder_.incomplete()) {
      const std::int64_t escape_wait = std::max<std::int64_t>(0, hold_deadline_ - now);
      // A negative timeout means no deadline; a plain minimum would keep the -1 and sleep past the
      // hold.
      timeout = timeout < 0 ? escape_wait : std::min(timeout, escape_wait);
    }
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // Capped to fit an int; a wait cut short by the cap just goes round again.
    const int ready = poll(fds, 2, static_cast<int>(std::min<std::int64_t>(timeout, 1 << 30)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      closed_ = true;
      continue;
    }
    const bool replied = decoder_.keyboard_protocol_reply();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_once();
    if ((fds[0].revents & POLLNVAL) != 0) closed_ = true;
    if ((fds[1].revents & POLLIN) != 0) return Woken::Wake;
    if (decoder_.keyboard_protocol_reply() != replied) return Woken::Wake;  // the owner acts on it
  }
}

bool TerminalInput::poll_now() {
  read_available();
  force_overdue_hold();
  return decoder_.has_input();
}

}  // namespace velmor
