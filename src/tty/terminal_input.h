// Keyboard and mouse input from a descriptor: waits with poll(2), decodes, times out lone Escapes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "keys/key_decoder.h"

namespace velmor {

class TerminalInput {
 public:
  enum class Woken { Key, Deadline, Wake, Closed };
  static constexpr std::int64_t NoDeadline = -1;

  // wake_fd (or -1) is watched too: when it becomes readable the wait returns Woken::Wake and
  // the owner empties it. Neither descriptor is owned. setup: the terminal's key strings, its
  // character set and the escape delay.
  TerminalInput(int input_fd, int wake_fd, KeyDecoder::Setup setup = {});

  // Blocks until an input is queued (only when stop_on_key), the monotonic millisecond deadline
  // passes, the wake descriptor is readable or the terminal has answered the keyboard protocol
  // query (both Woken::Wake), or the input is gone. Bytes that arrive are
  // decoded and queued in every case.
  Woken wait(std::int64_t deadline_ms, bool stop_on_key);
  // Takes whatever has arrived without waiting; true when a key is queued.
  bool poll_now();
  // The next input decoded; a click's cell is the terminal's.
  std::optional<InputEvent> next() { return decoder_.next(); }
  bool keyboard_protocol_reply() const { return decoder_.keyboard_protocol_reply(); }
  // True once after input was refused (keys past the type-ahead bound, a paste refused): the
  // owner sounds the refusal tone.
  bool take_refusal() { return decoder_.take_refusal(); }
  // The input has ended (end of file or a read error): the terminal is gone.
  bool closed() const { return closed_; }

 private:
  void read_once();
  void read_available();
  void force_overdue_hold();

  int input_fd_;
  int wake_fd_;
  KeyDecoder decoder_;
  std::int64_t hold_deadline_ = 0;
  bool closed_ = false;
};

}  // namespace velmor
