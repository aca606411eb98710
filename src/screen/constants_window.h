// The constants window: the constants in their groups, one a line, chosen with the cursor keys,
// the wheel, a click or the first letter of a symbol or name.
#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/text_screen.h"
#include "screen/dialog_view.h"

namespace velmor {

// One constant as the window lists it; the texts are CP437.
struct ListedConstant {
  std::string_view group;   // the title of its group; a title other than the line before's
                            // starts a new group
  std::string_view symbol;  // at most ConstantSymbolWidth characters
  std::string_view name;    // at most ConstantNameWidth
  std::string_view value;   // the decimal text; "(nn)" gives the uncertainty in the last digits
  std::string_view unit;    // at most ConstantUnitWidth
  bool exact;
};

// Rows 1 to 22 and the whole width: the window stays off row 24, which an 80 x 24 terminal does
// not show.
inline constexpr Rect ConstantsBox{1, 0, 22, ScreenColumns - 1};
inline constexpr int ConstantsVisibleLines = ConstantsBox.bottom - ConstantsBox.top - 1;

// The columns of a line; the value column shows a longer text cut, with "...".
inline constexpr int ConstantSymbolWidth = 6;
inline constexpr int ConstantNameWidth = 25;
inline constexpr int ConstantValueWidth = 23;
inline constexpr int ConstantUnitWidth = 14;
inline constexpr int ConstantSymbolColumn = ConstantsBox.left + 2;
inline constexpr int ConstantNameColumn = ConstantSymbolColumn + ConstantSymbolWidth + 1;
inline constexpr int ConstantValueColumn = ConstantNameColumn + ConstantNameWidth + 1;
inline constexpr int ConstantUnitColumn = ConstantValueColumn + ConstantValueWidth + 1;
inline constexpr int ConstantExactColumn = ConstantUnitColumn + ConstantUnitWidth + 1;
inline constexpr std::string_view ExactMark = "exact";
static_assert(ConstantExactColumn + static_cast<int>(ExactMark.size()) <= ConstantsBox.right,
              "a line fits inside the frame");

// A value as its column shows it: the text itself, or, for a text without an uncertainty that
// has more than ShownDigits significant digits, the text up to the last of them, "..." and the
// exponent, as tables print exact values that have no end.
struct ShownValue {
  std::string_view digits;
  bool cut = false;
  std::string_view exponent;
  constexpr std::size_t width() const { return digits.size() + (cut ? 3 : 0) + exponent.size(); }
};
inline constexpr std::size_t ShownDigits = 10;
constexpr ShownValue shown_value(std::string_view value) {
  if (value.find('(') != std::string_view::npos) return {value, false, {}};
  const std::size_t e = std::min(value.find_first_of("eE"), value.size());
  const std::string_view mantissa = value.substr(0, e);
  std::size_t digits = 0;  // significant digits: leading zeros do not count
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] < '0' || mantissa[i] > '9' || (digits == 0 && mantissa[i] == '0')) continue;
    if (++digits == ShownDigits) {
      const bool more = mantissa.find_first_of("0123456789", i + 1) != std::string_view::npos;
      if (more) return {mantissa.substr(0, i + 1), true, value.substr(e)};
      break;
    }
  }
  return {value, false, {}};
}

// The constant a typed letter highlights, or nothing when no symbol or name starts with it.
// The letter's cycle, each part in the window's order: the symbols that are the letter in the
// case typed, then the other symbols, then the names, that start with it in either case. With
// from nothing (the letter typed afresh) the first of the cycle; with from the constant the
// same letter highlighted before, the one after it, round the end.
std::optional<std::size_t> constant_for_letter(std::span<const ListedConstant> constants,
                                               char letter, std::optional<std::size_t> from);

// Shows the window until Enter, a click on the highlighted line or Escape, then gives back
// what it covered. Returns the index of the constant chosen, or nothing after Escape. The
// highlight starts on the first constant every time, so a run of keys always picks the same.
std::optional<std::size_t> choose_constant_line(const DialogView& view,
                                                std::span<const ListedConstant> constants);

}  // namespace velmor
