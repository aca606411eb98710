// The calculator's own reading of a refused integer text: error code IntegerTooLong.
#include "state/shown_number.h"

#include "numtext/format_number.h"
#include "numtext/number_format.h"
#include "state/calculator.h"
#include "state/error_codes.h"

namespace velmor {

// Passes the calculator's own settings and run state, so a refusal lands in calc.run.error_code,
// the field note_refused_integer also writes.
std::string shown_number(Calculator& calc, double value, int places) {
  return shown_number(calc.settings, calc.run, value, places);
}

std::string shown_number(const Settings& settings, RunState& run, double value, int places) {
  // Starts false, so a code already pending is overwritten only when format_number reports a
  // refusal.
  bool refused = false;
  std::string text = format_number(value, places, settings.number_format, &refused);
  if (refused) run.error_code = IntegerTooLong;
  return text;
}

std::string carried_text(Calculator& calc, double value, int places) {
  const bool refused = integer_format_refuses(value, calc.settings.number_format);
  // Noted before the return, because a refused value never reaches shown_number, which would
  // otherwise set the code.
  note_refused_integer(calc, refused);
  return refused ? std::string() : shown_number(calc, value, places);
}

void note_refused_integer(Calculator& calc, bool refused) {
  if (refused) calc.run.error_code = IntegerTooLong;
}

}  // namespace velmor
