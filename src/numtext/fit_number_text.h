// Shortening a number's text to the width of a display field.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// Shortens text in place to fit width columns; overflow_text stands in for what cannot be cut.
void fit_number_text(std::string& text, int width, std::string_view overflow_text, bool exact);

}  // namespace velmor
