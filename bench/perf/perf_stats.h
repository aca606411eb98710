// Summaries of repeated measurements: median, 99th percentile, least and greatest.
#pragma once
#include <cstddef>
#include <vector>

namespace velmor {

struct Summary {
  std::size_t count = 0;
  double median = 0, p99 = 0, min = 0, max = 0;
};

// The median is the middle value (the mean of the two middle ones for an even count); the
// 99th percentile is the nearest-rank one. An empty list gives a count of 0 and zeros.
Summary summarise(std::vector<double> values);

}  // namespace velmor
