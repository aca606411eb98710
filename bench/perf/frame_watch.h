// Timing the program's output as it arrives in the terminal, and what a frame changed on screen.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "e2e/terminal_harness.h"

namespace velmor {

using PerfClock = std::chrono::steady_clock;

struct Frame {
  bool seen = false;                 // some output came, and the frame was complete
  PerfClock::time_point first_byte;  // arrival of the first output
  PerfClock::time_point last_byte;   // arrival of the last output before the quiet
  std::size_t bytes = 0;             // output between the start of the wait and the quiet
  std::string output;                // those bytes
};

// Spins on the terminal (no sleeping, so arrivals are timed to a microsecond or so) until
// output has come, `complete` (when given) holds, and then nothing more has come for `quiet`.
// Gives up `deadline` after `since`. An arrival is timed at the start of the read that found it,
// so the emulator's work on those bytes is not counted.
Frame await_frame(TerminalSession& term, PerfClock::time_point since,
                  std::chrono::microseconds quiet, std::chrono::milliseconds deadline,
                  const std::function<bool()>& complete = {});

// Sleeps until at least `room` is left before the next second of the wall clock, and at least
// `after` has passed since the last one, so that a clock tick cannot fall into a measurement.
// Returns the time left, as read on the return, before the next second begins: the window in
// which no tick can come.
PerfClock::duration keep_clear_of_tick(std::chrono::milliseconds room,
                                       std::chrono::milliseconds after);

// The cells that differ between two screens (glyph, colours, bold, reverse).
struct ScreenChange {
  int cells = 0;
  std::size_t utf8_bytes = 0;  // of the changed cells' new glyphs
  int runs = 0;                // unbroken stretches of changed cells along a row
};
ScreenChange compare_screens(const ScreenSnapshot& before, const ScreenSnapshot& after);

// True when the output clears the whole display (a whole redraw rather than the changed cells).
bool clears_screen(const std::string& output);

}  // namespace velmor
