// The message each error code shows in the error box.
#include "state/error_codes.h"

#include <array>
#include <charconv>
#include <string_view>

namespace velmor {

namespace {

// Codes 6 and 8 end in one blank.
constexpr std::array<std::string_view, 13> Messages{
    "",
    "Square root of negative number",
    "Division by 0",
    "Overflow",
    "Log of negative number",
    "Domain error",
    "Bad value ",
    "Not enough numbers for operation",
    "Insufficient memory ",
    "File error",
    "Bad argument in trigonometric function",
    "Number does not exist",
    "Integer is longer than 32 bits",
};

}  // namespace

std::string error_message(ErrorCode code) {
  if (code == NoError) return {};
  // Negative codes count as large ones, as their unsigned 16-bit reading is.
  const auto as_unsigned = static_cast<std::uint16_t>(code);
  if (as_unsigned < Messages.size()) return std::string(Messages[as_unsigned]);
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, code - 1000);
  return "Error at position " + std::string(digits, result.ptr);
}

}  // namespace velmor
