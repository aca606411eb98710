// Decimal hours to hours, minutes and seconds and back, shown in a results window.
#include "ops/time_conversions.h"

#include <cmath>

#include "numtext/number_format.h"
#include "numtext/parse_number.h"
#include "screen/dialogs.h"
#include "state/shown_number.h"

namespace velmor {

namespace {

void show_results(Operation& op, double h) {
  choose_from_menu(op.dialogs, hms_lines(op.settings, op.run, h));
}

}  // namespace

// The answers are decimal whatever the number format, so they take the fixed-point reading.
double decimal_answer(std::string_view text) { return parse_number(text, FixedPoint); }

HmsBreakdown break_down_hours(double h) {
  // Truncation alone separates the parts: a hair below a whole minute shows nearly 60 seconds.
  const double hours = std::trunc(h);
  const double m = (h - hours) * 60.0;
  const double minutes = std::trunc(m);
  return {h, hours, minutes, (m - minutes) * 60.0};
}

std::vector<std::string> hms_lines(const Settings& settings, RunState& run, double h) {
  const HmsBreakdown b = break_down_hours(h);
  const int places = settings.signif;
  return {"Results", "Tot.Hours:" + shown_number(settings, run, b.total, places),
          "Hours:    " + shown_number(settings, run, b.hours, places),
          "Minutes:  " + shown_number(settings, run, b.minutes, places),
          "Seconds:  " + shown_number(settings, run, b.seconds, places)};
}

void hours_to_hms(Operation& op) { show_results(op, op.active(op.x)); }

void hms_to_hours(Operation& op) {
  const double hours = decimal_answer(prompt_line(op.dialogs, "Hours:"));
  const double minutes = decimal_answer(prompt_line(op.dialogs, "Minutes:"));
  const double seconds = decimal_answer(prompt_line(op.dialogs, "Seconds:"));
  const double total = (hours * 3600.0 + minutes * 60.0) + seconds;
  show_results(op, total / 3600.0);
}

}  // namespace velmor
