// Polar and rectangular coordinates, radians and degrees, and hours-minutes-seconds.
#pragma once
#include "ops/operation.h"

namespace velmor {

void polar_to_rectangular(Operation& op);
void rectangular_to_polar(Operation& op);
void radians_to_degrees(Operation& op);
void degrees_to_radians(Operation& op);
void hours_to_hms(Operation& op);
void hms_to_hours(Operation& op);

}  // namespace velmor
