// Nice ticks after Heckbert ("Nice numbers for graph labels"), their labels made from whole
// numbers so that each reads exactly the tick's value.
#include "screen/plot_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace velmor {

namespace {

constexpr int WantedTicks = 5;
// Past these the labels are written with an exponent: they would not fit the axis otherwise.
constexpr double LargestFixedLabel = 1e7;
constexpr int SmallestFixedStepExponent = -4;
// Ticks further from zero than this many steps cannot be told apart in a double.
constexpr double FarthestTickIndex = 1e15;

// 10^k for k of 0 to 22 is exact in a double, and read from a table: pow is a library call.
double power_of_ten(int k) {
  static constexpr double Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int magnitude = k < 0 ? -k : k;
  const double p =
      magnitude < static_cast<int>(std::size(Exact)) ? Exact[magnitude] : std::pow(10.0, magnitude);
  return k >= 0 ? p : 1.0 / p;
}

// A nice number f times 10^k, f being 1, 2 or 5.
struct NiceNumber {
  int f = 1;
  int k = 0;
  double value() const { return k >= 0 ? f * power_of_ten(k) : f / power_of_ten(-k); }
};

// Heckbert's nicenum: rounded to the nearest nice number, or to the one at or above it.
NiceNumber nice_number(double x, bool rounded) {
  int k = static_cast<int>(std::floor(std::log10(x)));
  double fraction = x / power_of_ten(k);
  if (fraction >= 10) {
    fraction /= 10;
    ++k;
  }
  int f = 10;
  if (rounded)
    f = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
  else
    f = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  if (f == 10) return {1, k + 1};
  return {f, k};
}

// n times 10^k as decimal text: the whole number's digits with the point put in, no exponent.
std::string decimal_text(std::int64_t n, int k) {
  if (n == 0) return "0";
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (k >= 0) {
    digits.append(static_cast<std::size_t>(k), '0');
  } else {
    const std::size_t decimals = static_cast<std::size_t>(-k);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
  }
  return (n < 0 ? "-" : "") + digits;
}

int digit_count(std::int64_t n) { return static_cast<int>(std::to_string(n < 0 ? -n : n).size()); }

// A multiple of the step near q, where q is one already but for the rounding of the division.
double snapped(double q) {
  const double nearest = std::round(q);
  return std::abs(q - nearest) < 1e-9 * std::max(1.0, std::abs(q)) ? nearest : q;
}

// The text of a value that no nice step can label: the fewest digits that read back as it.
std::string plain_text(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// A label with the zeros ending its fraction left out (and the point, when no decimal is left):
// fewer digits, the same value.
std::string without_trailing_zeros(std::string label) {
  const std::size_t end = std::min(label.find('e'), label.size());
  const std::size_t point = label.find('.');
  if (point >= end) return label;
  std::size_t cut = end;
  while (label[cut - 1] == '0') --cut;
  if (cut == point + 1) --cut;
  label.erase(cut, end - cut);
  return label;
}

}  // namespace

ValueRange finite_range(std::span<const double> values) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  return range_between(low, high);
}

ValueRange range_between(double low, double high) {
  if (low > high) return {};
  if (low == high) return {low - 1, high + 1};
  return {low, high};
}

PlotAxis nice_axis(double low, double high, AxisEnds ends, std::size_t widest) {
  PlotAxis axis{low, high, {}};
  const double span = high - low;
  // A nice range past a double's largest (or a quarter of it below the smallest) has no step.
  const double quarter =
      std::isfinite(span) && span > 0 ? nice_number(span, false).value() / (WantedTicks - 1) : 0;
  if (std::isfinite(quarter) && quarter > 0) {
    const NiceNumber step = nice_number(quarter, true);
    const double d = step.value();
    double first = snapped(low / d);
    double last = snapped(high / d);
    first = ends == AxisEnds::WidenedToTicks ? std::floor(first) : std::ceil(first);
    last = ends == AxisEnds::WidenedToTicks ? std::ceil(last) : std::floor(last);
    if (std::abs(first) <= FarthestTickIndex && std::abs(last) <= FarthestTickIndex &&
        first <= last) {
      const auto j0 = static_cast<std::int64_t>(first);
      const auto j1 = static_cast<std::int64_t>(last);
      std::int64_t largest = 0;
      for (std::int64_t j = j0; j <= j1; ++j) largest = std::max(largest, std::abs(j * step.f));
      const auto value_of = [&step](std::int64_t n) {
        return step.k >= 0 ? static_cast<double>(n) * power_of_ten(step.k)
                           : static_cast<double>(n) / power_of_ten(-step.k);
      };
      const bool with_exponent =
          std::abs(value_of(largest)) >= LargestFixedLabel || step.k < SmallestFixedStepExponent;
      // One exponent for all the labels, the largest's, and the decimals the step needs.
      const int exponent = digit_count(largest) - 1 + step.k;
      const auto labels_of = [&](bool exponent_form) {
        std::vector<std::string> labels;
        for (std::int64_t j = j0; j <= j1; ++j) {
          const std::int64_t n = j * step.f;
          if (exponent_form && n != 0)
            labels.push_back(decimal_text(n, step.k - exponent) + "e" + std::to_string(exponent));
          else
            labels.push_back(decimal_text(n, step.k));
        }
        return labels;
      };
      const auto all_fit = [widest](const std::vector<std::string>& labels) {
        return std::all_of(labels.begin(), labels.end(),
                           [widest](const std::string& l) { return l.size() <= widest; });
      };
      std::vector<std::string> labels = labels_of(with_exponent);
      if (!all_fit(labels)) {
        std::vector<std::string> other = labels_of(!with_exponent);
        if (all_fit(other)) {
          labels = std::move(other);
        } else {
          for (std::string& label : labels)
            if (label.size() > widest) label = without_trailing_zeros(std::move(label));
        }
      }
      for (std::int64_t j = j0; j <= j1; ++j)
        axis.ticks.push_back(
            {value_of(j * step.f), std::move(labels[static_cast<std::size_t>(j - j0)])});
      if (ends == AxisEnds::WidenedToTicks) {
        axis.low = axis.ticks.front().value;
        axis.high = axis.ticks.back().value;
      }
      return axis;
    }
  }
  // A range no nice step fits (too wide for a double's span, or too narrow for its digits):
  // its two ends alone.
  axis.ticks = {{low, plain_text(low)}, {high, plain_text(high)}};
  return axis;
}

}  // namespace velmor
