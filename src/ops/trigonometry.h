// Angle modes, the circular functions (or hyperbolic ones after a prefix) and their inverses.
#pragma once
#include "ops/operation.h"

namespace velmor {

// The fixed conversion factors, exactly these doubles.
inline constexpr double DegreesToRadians = 0x1.1DF46A2529D3Ap-6;  // 0.0174532925199433
inline constexpr double GradsToRadians = 0x1.015BF92172723p-6;    // 0.015707963267948998
inline constexpr double RadiansToDegrees = 0x1.CA5DC1A63C1F5p+5;  // 57.2957795130823
inline constexpr double RadiansToGrads = 0x1.FD4BBAB8B4947p+5;    // 63.6619772367581

void degrees_mode(Operation& op);
void radians_mode(Operation& op);
void grads_mode(Operation& op);
void sine(Operation& op);
void cosine(Operation& op);
void tangent(Operation& op);
void arc_sine(Operation& op);
void arc_cosine(Operation& op);
void arc_tangent(Operation& op);

}  // namespace velmor
