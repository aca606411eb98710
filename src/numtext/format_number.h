// A double as text in one of the seven number formats.
#pragma once
#include <string>

namespace velmor {

// The text of value in number_format with places; integer formats ignore places.
// In an integer format a value of IntegerLimit or more, or a NaN, gives "0"; *integer_too_long
// (when given) is set to whether the text was refused so: the caller decides what that means.
// places outside 0..20 act as the nearest end of that range, and an unknown number_format as
// fixed point.
std::string format_number(double value, int places, int number_format,
                          bool* integer_too_long = nullptr);

}  // namespace velmor
