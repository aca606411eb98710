// Two-variable statistics and the least-squares line over stacks X and Y, in a results window.
#include "ops/statistics.h"

#include <cmath>

#include "screen/dialogs.h"
#include "state/error_codes.h"
#include "state/shown_number.h"

namespace velmor {

namespace {

constexpr int XStack = 0;
constexpr int YStack = 1;

}  // namespace

StatisticsSummary summarise_stacks(const StackSet& stacks, bool imaginary_mode) {
  const auto active = [imaginary_mode](const Complex& v) { return imaginary_mode ? v.im : v.re; };
  StatisticsSummary s;
  const int count = stacks.top_of(XStack) + 1;
  // Entries of stack Y above its own top hold zeros, so a shorter Y pairs with zeros.
  for (int i = 0; i < count; ++i)
    add_pair(s, active(stacks.entry_of(XStack, i)), active(stacks.entry_of(YStack, i)));
  complete_summary(s, count);
  return s;
}

void complete_summary(StatisticsSummary& s, int count) {
  const double n = count;
  s.n = n;
  s.mean_x = s.sum_x / n;
  s.mean_y = s.sum_y / n;
  s.dx = n * s.sum_xx - s.sum_x * s.sum_x;
  s.dy = n * s.sum_yy - s.sum_y * s.sum_y;
  s.dxy = n * s.sum_xy - s.sum_x * s.sum_y;
  // Sample deviations: with a single pair they are 0/0 and show as not a number.
  const double m = n * (n - 1);
  s.sd_x = std::sqrt(s.dx / m);
  s.sd_y = std::sqrt(s.dy / m);
  s.sem_x = s.sd_x / std::sqrt(n);
  s.sem_y = s.sd_y / std::sqrt(n);
  const double p = s.dx * s.dy;
  s.r = p == 0.0 ? 0.0 : s.dxy / std::sqrt(p);
  // No spread in x (or a NaN in it) has no line through the points.
  if (s.dx > 0) {
    s.slope = s.dxy / s.dx;
    s.intercept = (s.dx * s.sum_y - s.dxy * s.sum_x) / (n * s.dx);
  }
}

std::vector<std::string> statistics_lines(const Settings& settings, RunState& run,
                                          const StatisticsSummary& s) {
  struct Line {
    const char* label;
    double value;
  };
  // 0xE4 and 0xFD are the screen's sigma and superscript two.
  const Line lines[] = {
      {"n      = ", s.n},
      {"Sum x  = ", s.sum_x},
      {"Sum y  = ", s.sum_y},
      {"Sum x\xFD = ", s.sum_xx},
      {"Sum y\xFD = ", s.sum_yy},
      {"Sum xy = ", s.sum_xy},
      {"Mean x = ", s.mean_x},
      {"Mean y = ", s.mean_y},
      {"S.D. x = ", s.sd_x},
      {"S.D. y = ", s.sd_y},
      {"SEM x  = ", s.sem_x},
      {"SEM y  = ", s.sem_y},
      {"Coef.corr r=", s.r},
      {"n\xE4x\xFD-(\xE4x)\xFD =", s.dx},
      {"n\xE4y\xFD-(\xE4y)\xFD =", s.dy},
      {"n\xE4xy-\xE4x\xE4y  =", s.dxy},
      {"Slope      =", s.slope},
      {"Intercept  =", s.intercept},
  };
  std::vector<std::string> texts;
  texts.reserve(std::size(lines));
  for (const Line& line : lines) {
    texts.push_back(line.label + shown_number(settings, run, line.value, settings.signif));
  }
  return texts;
}

void statistics(Operation& op) {
  std::vector<std::string> entries{"Statistics Results"};
  const StatisticsSummary summary = summarise_stacks(op.stacks, op.run.imaginary_mode);
  const std::vector<std::string> lines = statistics_lines(op.settings, op.run, summary);
  entries.insert(entries.end(), lines.begin(), lines.end());
  choose_from_menu(op.dialogs, entries);
}

}  // namespace velmor
