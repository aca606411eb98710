// Factorial, permutations, combinations, pi, rounding and the two notices.
#pragma once
#include <cstdint>

#include "ops/operation.h"

namespace velmor {

inline constexpr double Pi = 3.141592653589793;

// Truncation toward zero into 16 bits; values outside saturate, NaN gives 0.
std::int16_t to_int16(double v);
// n! formed from n downward; n >= 171 sets Overflow and computes 170!.
double factorial(RunState& run, std::int16_t n);

void factorial_x(Operation& op);
void permutations(Operation& op);
void combinations(Operation& op);
void round_x(Operation& op);
void push_pi(Operation& op);
void matrix_notice(Operation& op);
void integrate_notice(Operation& op);

}  // namespace velmor
