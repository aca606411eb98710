// Not built yet: removed when these operations land.
#include "ops/combinatorics.h"

namespace velmor {

// The key handlers here leave the operation untouched, so X and the stacks keep their values.
void factorial_x(Operation&) {}
void permutations(Operation&) {}
void combinations(Operation&) {}
void random_number(Operation&) {}
void round_x(Operation&) {}
void push_pi(Operation&) {}
void matrix_notice(Operation&) {}
void integrate_notice(Operation&) {}

std::int16_t to_int16(double) { return 0; }
double factorial(Calculator&, std::int16_t) { return 0; }
// The state is not advanced, so every call gives 0 whatever the seed.
int next_random(std::uint32_t&) { return 0; }
void seed_random(Calculator&, std::int64_t) {}

}  // namespace velmor
