// Text back to a double in one of the seven number formats.
#pragma once
#include <string_view>

namespace velmor {

// The value of a text in number_format; never fails.
double parse_number(std::string_view text, int number_format);

}  // namespace velmor
