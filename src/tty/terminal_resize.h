// The window-size signal turned into a readable descriptor, so every wait wakes up for it.
#pragma once

namespace velmor {

// Catches SIGWINCH while it lives (one at a time); each signal makes fd() readable.
class ResizeSignal {
 public:
  ResizeSignal();
  ~ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  // Readable after a resize until take() is called; -1 if the pipe could not be made or would
  // have taken the last free descriptor.
  int fd() const { return read_fd_; }
  // True when at least one resize came since the last call.
  bool take();
  // Makes fd() readable, so that a wait wakes up; for other signal handlers. Async-signal-safe.
  static void wake();

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace velmor
