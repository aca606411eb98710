// Number text: a double to text in one of the seven formats, fitting it to a field, and back.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

struct Calculator;

// The text of value in number_format with places; integer formats ignore places.
// In an integer format a value of 4294967290 or more, or a NaN, gives "0"; *integer_too_long
// (when given) is set to whether the text was refused so. places outside 0..20 act as the
// nearest end of that range, and an unknown number_format as fixed point.
std::string format_number(double value, int places, int number_format,
                          bool* integer_too_long = nullptr);

// The same in the calculator's current format; sets error_code 12 where the text is refused.
std::string format_number(Calculator& calc, double value, int places);

// Shortens text in place to fit width columns; overflow_text stands in for what cannot be cut.
void fit_number_text(std::string& text, int width, std::string_view overflow_text, bool exact);

// The value of a text in number_format; never fails.
double parse_number(std::string_view text, int number_format);

}  // namespace velmor
