// The angle mode in the "Mode" small key and the description line of the last operation.
#pragma once
#include <string_view>

namespace velmor {

struct Calculator;

void draw_angle_mode(Calculator& calc);
void draw_description(Calculator& calc, std::string_view text);

}  // namespace velmor
