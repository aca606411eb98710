// What velmor_perf measures: its options and the figures of the starts and the key session.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "perf/frame_watch.h"
#include "perf/proc_usage.h"
#include "perf/syscall_count.h"

namespace velmor {

// The command line of velmor_perf.
struct Options {
  int start_runs = 20;
  int cycles = 200;
  int idle_seconds = 10;
  std::string binary = VELMOR_BINARY;
  std::string floor_binary = VELMOR_FLOOR_BINARY;  // the trivial curses program started beside it
  // The same trivial program loading the calculator's C++ runtime (libstdc++, libm, libgcc_s).
  std::string floor_runtime_binary = VELMOR_FLOOR_RUNTIME_BINARY;
  bool dump = false;  // print the bytes of the sequence's keys and of the clock ticks
};

// One entry a start, timed from the child's clock reading just before its execve.
struct StartFigures {
  std::vector<double> ms;             // to the last byte of the first complete frame
  std::vector<double> first_byte_ms;  // to the first byte the program wrote
  std::vector<double> pipe_late_ms;   // how long after the exec the parent woke on the exec pipe
  std::vector<double> bytes;          // of the first frame
  std::vector<double> writes;         // write calls the program had made when the frame was whole
  int failed = 0;
  std::string failure;
};

// The calculator's starts and the floor program's, interleaved in one run.
struct StartComparison {
  StartFigures velmor;
  StartFigures floor;
  StartFigures floor_runtime;
  std::vector<double> pair_ratios;  // the calculator's time over the floor's, start by start
  std::vector<double> runtime_pair_ratios;  // over the floor with the C++ runtime's
};

// Peak memory with the largest stacks: stack_max 1022, 1000 entries typed onto stack X, then
// rotations, each key a level of undo.
struct FullStackFigures {
  bool measured = false;
  std::string failure;
  int entries = 0, rotations = 0;
  ProcessUsage after_entries, after_rotations;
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

// Digits typed on the screen, each press's CPU time and output, and the system calls of
// groups of presses counted apart (strace slows what it counts).
struct KeyCost {
  std::string failure;
  std::vector<double> cpu_us;
  std::vector<double> bytes;
  int missing = 0;
  int syscall_presses = 0;
  int syscall_groups = 0;       // strace attached once a group
  SyscallCounts syscalls;       // summed over the groups
  SyscallCounts idle_syscalls;  // as many attaches of as long without keys: ticks, attaching
};

// The calculator's digit key beside the floor program's one-cell redraw, press by press.
struct KeyCostComparison {
  KeyCost velmor;
  KeyCost floor;
  std::vector<double> pair_ratios;  // CPU, the calculator's over the floor's, press by press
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
