// Not built yet: removed when these operations land.
#include "ops/trigonometry.h"

namespace velmor {

void degrees_mode(Operation&) {}
void radians_mode(Operation&) {}
void grads_mode(Operation&) {}
void sine(Operation&) {}
void cosine(Operation&) {}
void tangent(Operation&) {}
void arc_sine(Operation&) {}
void arc_cosine(Operation&) {}
void arc_tangent(Operation&) {}
void hyperbolic_prefix_key(Operation&) {}
void inverse_hyperbolic_prefix_key(Operation&) {}

}  // namespace velmor
