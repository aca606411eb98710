// The number format key: a menu of the seven formats, then the places for the decimal ones.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/number_format.h"
#include "ops/number_format_menu.h"
#include "screen/dialogs.h"

namespace velmor {

namespace {

constexpr long MostPlaces = 20;

}  // namespace

void choose_number_format(Operation& op) {
  // Its title, then the formats in their order, so that the entry chosen is the format's code.
  static const std::vector<std::string> Menu = [] {
    std::vector<std::string> menu{"Number format"};
    for (std::string_view name : NumberFormatNames) menu.emplace_back(name);
    return menu;
  }();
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
