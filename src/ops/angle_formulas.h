// The angle factors of the current mode and the complex circular formulas that several keys share.
#pragma once
#include <cstdint>

#include "state/complex.h"

namespace velmor {

// Angles typed in degrees or grads (the deg_mode setting) become radians before a circular
// function sees them.
Complex scale_argument(std::int16_t deg_mode, Complex z);
// Angles a function gives in radians are shown in the unit of the deg_mode setting.
Complex scale_result(std::int16_t deg_mode, Complex z);

// sin z on the parts of z: (sin x cosh y, cos x sinh y).
Complex circular_sine(const Complex& z);
// cos z on the parts of z: (cos x cosh y, -sin x sinh y).
Complex circular_cosine(const Complex& z);
// arctan z as i/2 Log((z + i) / (i - z)), the form the coordinate key shares.
Complex complex_arc_tangent(const Complex& z);

}  // namespace velmor
