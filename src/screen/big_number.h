// X in block digits below the key map, with the exponent apart and comma marks for thousands.
#pragma once
#include <string_view>

#include "screen/screen_view.h"

namespace velmor {

void draw_big_number(const ScreenView& view, std::string_view mantissa, std::string_view exponent);

}  // namespace velmor
