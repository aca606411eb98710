// A plot axis's scale: about five ticks at nice values (1, 2 or 5 times a power of ten) and the
// exact text of each, from the range of the values plotted.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace velmor {

struct AxisTick {
  double value = 0;
  std::string label;  // exactly the value, with as many decimals as the step needs if it fits
};

struct PlotAxis {
  double low = 0;   // the axis's ends: the values at its first and last cell
  double high = 1;  // always above low
  std::vector<AxisTick> ticks;
};

// The range of the finite values (infinities and not-a-numbers left out); a flat range (one
// value) widened by one unit each way; with no finite value at all, -1 to 1.
struct ValueRange {
  double low = -1;
  double high = 1;
};
ValueRange finite_range(std::span<const double> values);
// The same from the least and the greatest finite value found; low above high: none was.
ValueRange range_between(double low, double high);

// Whether the axis ends at its outer ticks, or exactly at the range asked for with the ticks
// inside it (a program's x, which is plotted over the interval it was given).
enum class AxisEnds { WidenedToTicks, AsGiven };

// Heckbert's nice numbers: the step is the nice number near a quarter of the nice range; with
// WidenedToTicks the axis runs from the tick at or below low to the tick at or above high.
// low must be below high, both finite. Labels are no longer than widest where they can be: in
// the other form (with an exponent or without) when all of its fit, else each one too long with
// the zeros ending its fraction left out; one that still does not fit is longer than widest.
PlotAxis nice_axis(double low, double high, AxisEnds ends = AxisEnds::WidenedToTicks,
                   std::size_t widest = std::string::npos);

}  // namespace velmor
