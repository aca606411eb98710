// Order statistics of a list of measurements.
#include "perf/perf_stats.h"

#include <algorithm>
#include <cmath>

namespace velmor {

Summary summarise(std::vector<double> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  s.min = values.front();
  s.max = values.back();
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  // Ranks count from 1, hence the subtraction when indexing. 20 values give ceil(19.8) = 20, the
  // greatest; 250 give ceil(247.5) = 248, which is index 247.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99 = values[std::clamp<std::size_t>(rank, 1, n) - 1];
  return s;
}

}  // namespace velmor
