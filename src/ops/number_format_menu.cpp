// The number format key: a menu of the seven formats, then the places for the decimal ones.
#include <algorithm>
#include <optional>
#include <string>

#include "numtext/number_format.h"
#include "ops/number_format_menu.h"
#include "screen/dialogs.h"

namespace velmor {

namespace {

constexpr long MostPlaces = 20;

}  // namespace

void choose_number_format(Operation& op) {
  static const std::vector<std::string> Menu{
      "Number format",        "Fixed point", "Fixed precision", "Scientific notation",
      "Engineering notation", "Hexadecimal", "Octal",           "Binary"};
  // Escape leaves the format and the places as they were.
  const std::optional<int> choice = choose_or_cancel(op.dialogs, Menu);
  if (!choice) return;
  if (is_decimal_format(*choice)) {
    const std::string answer = prompt_line(op.dialogs, "How many decimal places (0-20)?");
    // Escape, or an answer with no number at its start (empty too), keeps the places.
    if (has_leading_integer(answer)) {
      const long places = leading_integer_saturating(answer);
      op.settings.signif = static_cast<std::int16_t>(std::clamp(places, 0L, MostPlaces));
    }
  }
  op.settings.number_format = static_cast<std::int16_t>(*choice);
  op.changed(RepaintStackWindow);
}

}  // namespace velmor
