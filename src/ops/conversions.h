// Polar and rectangular coordinates, and radians and degrees.
#pragma once
#include "ops/operation.h"

namespace velmor {

void polar_to_rectangular(Operation& op);
void rectangular_to_polar(Operation& op);
void radians_to_degrees(Operation& op);
void degrees_to_radians(Operation& op);

}  // namespace velmor
