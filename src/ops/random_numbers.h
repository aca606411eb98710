// The random number key and the generator behind it.
#pragma once
#include <cstdint>

#include "ops/operation.h"

namespace velmor {

// The 32-bit linear congruential generator: next value 0..32767.
int next_random(std::uint32_t& state);
// Seed from the low 16 bits of the time in seconds.
void seed_random(std::uint32_t& state, std::int64_t seconds);

void random_number(Operation& op);

}  // namespace velmor
