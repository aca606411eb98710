// A keystroke program's values for a plot: each played on a copy of the calculator that reaches
// nothing outside it, so that the user's stacks, undo, trail and files never see the plot.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "state/calculator.h"

namespace velmor {

// The keys one column's play may run, its nested plays and windows included; past them the
// column fails.
inline constexpr std::size_t PlotColumnKeyCap = 100000;
// How often a column's play asks whether the user stopped the plot, in keys.
inline constexpr std::size_t PlotStopCheckKeys = 4096;

struct ProgramSamples {
  std::vector<double> y;     // f(x) for each x given; not a number where the column failed
  std::vector<bool> failed;  // the program failed for that x
  int failures = 0;
  bool stopped = false;  // the user stopped the plot: the columns after are not played
};

// Plays the slot once for each x, on a copy of calc whose current stack holds x alone (in the
// part the mode shows) and whose other state is calc's; f(x) is the copy's X after the play. A
// column fails when its play reaches outside the copy (D, copying, a tone, a message box, a
// window or prompt left open, the plot key, a file, Escape in the main loop), stops, or runs
// past PlotColumnKeyCap keys. stop_requested is asked between columns and every
// PlotStopCheckKeys keys; true stops the whole plot. calc is only read.
ProgramSamples sample_program(const Calculator& calc, int slot, const std::vector<double>& xs,
                              const std::function<bool()>& stop_requested);

}  // namespace velmor
