// The number format key: a menu of the seven formats, then the places for the decimal ones.
#include <algorithm>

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
  const int choice = choose_from_menu(op.dialogs, Menu);
  if (is_decimal_format(choice)) {
    const long places = leading_integer(prompt_line(op.dialogs, "How many decimal places?"));
    op.settings.signif = static_cast<std::int16_t>(std::clamp(places, 0L, MostPlaces));
  }
  op.settings.number_format = static_cast<std::int16_t>(choice);
  op.changed(RepaintStackWindow);
}

}  // namespace velmor
