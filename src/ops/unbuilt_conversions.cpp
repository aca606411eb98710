// Not built yet: removed when these operations land.
#include "ops/conversions.h"

namespace velmor {

void polar_to_rectangular(Operation&) {}
void rectangular_to_polar(Operation&) {}
void radians_to_degrees(Operation&) {}
void degrees_to_radians(Operation&) {}
void hours_to_hms(Operation&) {}
void hms_to_hours(Operation&) {}

}  // namespace velmor
