// Factorial, permutations, combinations, random numbers, pi, rounding and the two notices.
#pragma once
#include <cstdint>

#include "ops/operation.h"

namespace velmor {

inline constexpr double Pi = 3.141592653589793;

// Truncation toward zero into 16 bits; values outside saturate, NaN gives 0.
std::int16_t to_int16(double v);
// n! formed from n downward; n >= 171 sets Overflow and computes 170!.
double factorial(Calculator& calc, std::int16_t n);
// The 32-bit linear congruential generator: next value 0..32767.
int next_random(std::uint32_t& state);
// Seed from the low 16 bits of the time in seconds.
void seed_random(Calculator& calc, std::int64_t seconds);

void factorial_x(Operation& op);
void permutations(Operation& op);
void combinations(Operation& op);
void random_number(Operation& op);
void round_x(Operation& op);
void push_pi(Operation& op);
void matrix_notice(Operation& op);
void integrate_notice(Operation& op);

}  // namespace velmor
