// Two-variable statistics over stacks X and Y: the figures, their lines, the results window.
#pragma once
#include <string>
#include <vector>

#include "ops/operation.h"

namespace velmor {

// In the order the results window lists them.
struct StatisticsSummary {
  double n = 0;
  double sum_x = 0;
  double sum_y = 0;
  double sum_xx = 0;
  double sum_yy = 0;
  double sum_xy = 0;
  double mean_x = 0;
  double mean_y = 0;
  double sd_x = 0;
  double sd_y = 0;
  double sem_x = 0;
  double sem_y = 0;
  double r = 0;
  double dx = 0;
  double dy = 0;
  double dxy = 0;
  double slope = 0;
  double intercept = 0;
};

// One pair into the five sums, for a caller that goes over the pairs itself.
inline void add_pair(StatisticsSummary& s, double x, double y) {
  s.sum_x += x;
  s.sum_y += y;
  s.sum_xx += x * x;
  s.sum_yy += y * y;
  s.sum_xy += x * y;
}
// The figures after the sums, from the sums of count pairs (at least one).
void complete_summary(StatisticsSummary& s, int count);

// Pairs entry i of stack X with entry i of stack Y, for every entry of stack X, taking the
// parts the current mode shows. Needs at least one entry on stack X.
StatisticsSummary summarise_stacks(const StackSet& stacks, bool imaginary_mode);

// The 18 labelled lines, each value in the current number format with signif places.
std::vector<std::string> statistics_lines(const Settings& settings, RunState& run,
                                          const StatisticsSummary& s);

// Shows the results window until it is closed. Stack X always has its X, so there is always
// a pair to count.
void statistics(Operation& op);

}  // namespace velmor
