// The prompt: one line typed into a box, and the reading of a number from the answer.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

struct Calculator;

// Asks for one line of at most 39 characters; returns it without the line end.
std::string prompt_line(Calculator& calc, std::string_view prompt);

// The leading decimal integer of an answer: blanks, optional sign, digits; none gives 0.
long leading_integer(std::string_view text);

}  // namespace velmor
