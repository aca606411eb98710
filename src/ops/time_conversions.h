// The hours-minutes-seconds keys and the pieces of them worth reaching on their own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ops/operation.h"

namespace velmor {

// A value in hours split into whole hours, whole minutes and seconds, all of h's sign.
struct HmsBreakdown {
  double total;
  double hours;
  double minutes;
  double seconds;
};
// The seconds are those shown in the number format with places: where they would show as 60,
// the minutes and hours carry.
HmsBreakdown break_down_hours(double h, int number_format, int places);

// The title and the four lines of the results window for h hours: the total, then the whole
// hours, whole minutes and seconds, each in the current number format.
std::vector<std::string> hms_lines(const Settings& settings, RunState& run, double h);

// A typed answer as a decimal number whatever the number format: the longest leading number
// after blanks (sign, digits, point, exponent), or the words "inf", "nan" and "nans" that the
// calculator itself shows; nothing readable counts as 0.
double decimal_answer(std::string_view text);

void hours_to_hms(Operation& op);
void hms_to_hours(Operation& op);

}  // namespace velmor
