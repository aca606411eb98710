// The h and Alt-H prefix keys and the hyperbolic branches that s, f and t take after them.
#pragma once
#include "ops/operation.h"
#include "state/complex.h"

namespace velmor {

// The branches taken by s, f and t after the h and Alt-H prefixes; no angle factor applies.
Complex hyperbolic_sine(const Complex& z);
Complex hyperbolic_cosine(const Complex& z);
Complex hyperbolic_tangent(const Complex& z);
Complex inverse_hyperbolic_sine(const Complex& z);
Complex inverse_hyperbolic_cosine(const Complex& z);
Complex inverse_hyperbolic_tangent(const Complex& z);

void hyperbolic_prefix_key(Operation& op);
void inverse_hyperbolic_prefix_key(Operation& op);

}  // namespace velmor
