// Text from outside and to the clipboard: a pasted number as keys, X as the shortest text.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// The shortest decimal text that reads back as v, or v's digits in the integer formats.
std::string clipboard_text(double v, int number_format);

// The keys a pasted text stands for when it is one number in the given format (blanks around it
// trimmed); nullopt for anything else. A sign is typed as the sign key after its digits.
std::optional<std::string> keys_for_pasted_number(std::string_view text, int number_format);

}  // namespace velmor
