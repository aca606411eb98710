// Decimal hours to hours, minutes and seconds and back, shown in a results window.
#include "ops/time_conversions.h"

#include <cmath>

#include "numtext/format_number.h"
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

HmsBreakdown break_down_hours(double h, int number_format, int places) {
  const double hours = std::trunc(h);
  const double m = (h - hours) * 60.0;
  const double minutes = std::trunc(m);
  HmsBreakdown b{h, hours, minutes, (m - minutes) * 60.0};
  // Seconds a hair below a whole minute would show as 60: they are the next minute, and a
  // 60th minute the next hour, of the value's sign.
  const double shown = parse_number(format_number(b.seconds, places, number_format), number_format);
  if (std::fabs(shown) >= 60.0) {
    const double one = std::signbit(b.seconds) ? -1.0 : 1.0;
    b.seconds = 0.0;
    b.minutes += one;
    if (std::fabs(b.minutes) >= 60.0) {
      b.minutes = 0.0;
      b.hours += one;
    }
  }
  return b;
}

std::vector<std::string> hms_lines(const Settings& settings, RunState& run, double h) {
  const int places = settings.signif;
  const HmsBreakdown b = break_down_hours(h, settings.number_format, places);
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
