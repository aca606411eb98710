// A value's text in the calculator's current number format, as the calculator shows it.
#pragma once
#include <string>

namespace velmor {

struct Calculator;
struct RunState;
struct Settings;

// The text of value in the current format with places; where an integer format refuses the
// value, error code IntegerTooLong is set (a pending code is otherwise left alone).
std::string shown_number(Calculator& calc, double value, int places);
// The same from the parts it reads and writes: the number format and the error code.
std::string shown_number(const Settings& settings, RunState& run, double value, int places);
// The text X carries to the next key, which reads it back into X: value's text with places,
// or none (empty) where an integer format refuses the value, the refusal noted, so that the
// format's "0" never becomes X's value.
std::string carried_text(Calculator& calc, double value, int places);
// The same reading of a refusal the displays report: code IntegerTooLong when refused.
void note_refused_integer(Calculator& calc, bool refused);

}  // namespace velmor
