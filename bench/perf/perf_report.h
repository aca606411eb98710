// The printed table of velmor_perf: every figure with its target, met or missed.
#pragma once
#include <string>
#include <vector>

#include "perf/perf_figures.h"

namespace velmor {

// Prints the figures; returns 0, or 1 when the key session could not be measured at all.
int report(const Options& options, const std::string& command, const StartComparison& start,
           const SessionFigures& session, const KeyCostComparison& key_cost,
           const FullStackFigures& full_stack, const std::vector<double>& echo_floor,
           double total_seconds);

}  // namespace velmor
