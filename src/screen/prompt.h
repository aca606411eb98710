// The prompt: one line typed into a box, and the reading of a number from the answer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "screen/dialog_view.h"

namespace velmor {

// Asks for one line of at most 39 characters; returns it without the line end.
std::string prompt_line(const DialogView& view, std::string_view prompt);
// The same prompt; nullopt when it was cancelled with Escape.
std::optional<std::string> prompt_answer(const DialogView& view, std::string_view prompt);

// The leading decimal integer of an answer: blanks, optional sign, digits; none gives 0. Past
// the range of long it stays at the nearest end, so a huge answer is still out of range.
long leading_integer_saturating(std::string_view text);
// Whether the answer begins with such an integer: blanks and a sign may come first, then a digit.
bool has_leading_integer(std::string_view text);

}  // namespace velmor
