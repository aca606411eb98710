// The measurements of velmor_perf: starts, a key session with its idle time, and the pty floor.
#pragma once
#include <vector>

#include "perf/perf_figures.h"

namespace velmor {

double millis(PerfClock::duration d);

// Starts the calculator, the floor program and the floor with the C++ runtime
// options.start_runs times each, in turn, each in a fresh folder and terminal.
StartComparison measure_start(const Options& options);
// The calculator with stack_max 1022: 1000 entries typed, then 100 rotations; its memory.
FullStackFigures measure_full_stack(const Options& options);
// One run: the output of 1 2 3 Enter 4 +, the timed key cycles, the idle time, then Escape.
SessionFigures measure_session(const Options& options);
// Digits on the screen in the calculator and in the floor program in its key mode, in turn:
// CPU, bytes and system calls a key.
KeyCostComparison measure_key_cost(const Options& options);
// The key round trip through a program that only echoes: what the pty and wake-ups cost alone.
std::vector<double> measure_echo_floor(int presses);

}  // namespace velmor
