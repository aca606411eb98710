// Ctrl-G: the plot window, of the statistics data with its least-squares line or of a keystroke
// program as y = f(x) between Y and X.
#pragma once
#include <optional>

#include "screen/plot_window.h"
#include "state/calculator.h"

namespace velmor {

// Ctrl-G: the next key, s or a digit, opens the statistics plot or the program plot of that
// slot; any other key opens nothing.
void plot_key(Calculator& calc);

// The statistics plot: the pairs the statistics key counts and their least-squares line.
PlotFigure statistics_figure(Calculator& calc);

// A program plot's columns: the interval between Y and X of the current stack (the smaller end
// first; equal ends widened by one each way), nullopt when an end is not finite.
std::optional<PlotAxis> program_interval(const Calculator& calc);

}  // namespace velmor
