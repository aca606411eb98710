// The random number key: a 32-bit linear congruential generator seeded from the clock.
#include "ops/random_numbers.h"

namespace velmor {

namespace {

constexpr std::uint32_t RandomMultiplier = 1103515245u;
constexpr std::uint32_t RandomIncrement = 12345u;

}  // namespace

int next_random(std::uint32_t& state) {
  state = state * RandomMultiplier + RandomIncrement;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void seed_random(std::uint32_t& state, std::int64_t seconds) {
  state = static_cast<std::uint32_t>(seconds & 0xFFFF);
}

void random_number(Operation& op) {
  op.x = {static_cast<double>(next_random(op.random_state)), 0.0};
}

}  // namespace velmor
