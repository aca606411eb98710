// Decimal hours to hours, minutes and seconds and back, shown in a results window.
#include "ops/time_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "numtext/number_text.h"
#include "ops/conversions.h"
#include "screen/dialogs.h"

namespace velmor {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number too large or too small for a double: the sign of its exponent tells which.
double out_of_range_value(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
  return tiny ? 0.0 : std::numeric_limits<double>::infinity();
}

void show_results(Calculator& calc, double h) { choose_from_menu(calc, hms_lines(calc, h)); }

}  // namespace

double decimal_answer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only digits or a point may start the number: "inf", "nan" and hexadecimal are not read.
  const std::string_view rest = text.substr(i);
  if (rest.empty() || !(is_digit(rest[0]) || rest[0] == '.')) return 0.0;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                         std::chars_format::general);
  if (ec == std::errc::invalid_argument) return 0.0;
  if (ec == std::errc::result_out_of_range) {
    value = out_of_range_value(rest.substr(0, static_cast<std::size_t>(end - rest.data())));
  }
  return negative ? -value : value;
}

HmsBreakdown break_down_hours(double h) {
  // Truncation alone separates the parts: a hair below a whole minute shows nearly 60 seconds.
  const double hours = std::trunc(h);
  const double m = (h - hours) * 60.0;
  const double minutes = std::trunc(m);
  return {h, hours, minutes, (m - minutes) * 60.0};
}

std::vector<std::string> hms_lines(Calculator& calc, double h) {
  const HmsBreakdown b = break_down_hours(h);
  const int places = calc.settings.signif;
  return {"Results",
          "Tot.Hours:" + format_number(calc, b.total, places),
          "Hours:    " + format_number(calc, b.hours, places),
          "Minutes:  " + format_number(calc, b.minutes, places),
          "Seconds:  " + format_number(calc, b.seconds, places)};
}

void hours_to_hms(Operation& op) {
  op.describe("hr->Hrs.min.sec");
  show_results(op.calc, op.active(op.x));
}

void hms_to_hours(Operation& op) {
  op.describe("H.m.s->hours   ");
  const double hours = decimal_answer(prompt_line(op.calc, "Hours:"));
  const double minutes = decimal_answer(prompt_line(op.calc, "Minutes:"));
  const double seconds = decimal_answer(prompt_line(op.calc, "Seconds:"));
  const double total = (hours * 3600.0 + minutes * 60.0) + seconds;
  show_results(op.calc, total / 3600.0);
}

}  // namespace velmor
