// The number format key: a menu of the seven formats, then the places for the decimal ones.
#include <algorithm>
#include <optional>
#include <string>

#include "core/calculator.h"
#include "core/number_format.h"
#include "screen/dialog_keys.h"
#include "screen/dialogs.h"
#include "screen/displays.h"

namespace velmor {

namespace {

constexpr long MostPlaces = 20;

}  // namespace

void choose_number_format(Operation& op) {
  op.describe("Number format  ");
  Calculator& calc = op.calc;
  static const std::vector<std::string> Menu{
      "Number format",        "Fixed point", "Fixed precision", "Scientific notation",
      "Engineering notation", "Hexadecimal", "Octal",           "Binary"};
  // Escape leaves the format and the places as they were.
  const std::optional<int> choice = choose_or_cancel(calc, Menu);
  if (!choice) return;
  if (is_decimal_format(*choice)) {
    const std::string answer = prompt_line(calc, "How many decimal places?");
    // Escape or an empty answer keeps the places; any other answer is read as a number.
    if (answer.find_first_not_of(' ') != std::string::npos) {
      const long places = leading_integer(answer);
      calc.settings.signif = static_cast<std::int16_t>(std::clamp(places, 0L, MostPlaces));
    }
  }
  calc.settings.number_format = static_cast<std::int16_t>(*choice);
  draw_stack_window(calc, calc.stacks.current());
}

}  // namespace velmor
