// The angle mode in the "Mode" small key and the description line of the last operation.
#pragma once
#include <string_view>

#include "screen/screen_view.h"

namespace velmor {

void draw_angle_mode(const ScreenView& view);
void draw_description(const ScreenView& view, std::string_view text);

}  // namespace velmor
