// What velmor_perf measures: its options and the figures of the starts and the key session.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "perf/frame_watch.h"
#include "perf/proc_usage.h"

namespace velmor {

// The command line of velmor_perf.
struct Options {
  int start_runs = 20;
  int cycles = 200;
  int idle_seconds = 10;
  std::string binary = VELMOR_BINARY;
  bool dump = false;  // print the bytes of the sequence's keys and of the clock ticks
};

// One entry a start: exec to the last byte of the first frame, and that frame's bytes.
struct StartFigures {
  std::vector<double> ms;
  std::vector<double> bytes;
  int failed = 0;
  std::string failure;
};

// One key of the byte count sequence: what it wrote and what changed on screen.
struct KeyOutput {
  std::string label;
  std::string output;
  std::size_t bytes = 0;
  ScreenChange change;
  bool clears = false;
};

// The timed presses of one kind of key.
struct KeyKind {
  std::string label;
  std::vector<double> ms;
  int missing = 0;
  int whole_redraws = 0;
};

// One clock tick while idle: its output and the cells it changed.
struct Tick {
  std::string output;
  std::size_t bytes = 0;
  ScreenChange change;
};

// Everything measured in the one long run.
struct SessionFigures {
  bool started = false;
  std::string failure;
  std::size_t first_frame_bytes = 0;
  std::vector<KeyOutput> sequence;
  std::vector<KeyKind> kinds;
  std::vector<Tick> ticks;
  ProcessUsage keys_before, keys_after;  // around the timed keys
  int keys_pressed = 0;
  double idle_seconds = 0;
  ProcessUsage idle_before, idle_after, at_end;
  bool quit_cleanly = false;
};

}  // namespace velmor
