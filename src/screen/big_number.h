// X in block digits below the key map, with the exponent apart and comma marks for thousands.
#pragma once
#include <string_view>

namespace velmor {

struct Calculator;

void draw_big_number(Calculator& calc, std::string_view mantissa, std::string_view exponent);

}  // namespace velmor
