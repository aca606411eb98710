// Text back to a double in one of the seven number formats.
#pragma once
#include <string_view>

namespace velmor {

// The value of a text in number_format; never fails.
double parse_number(std::string_view text, int number_format);
// The value of a digit of any base up to 16 (either case), or -1 for anything else.
int hex_digit_value(char c);

}  // namespace velmor
