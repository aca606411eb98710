// The storage registers: one hundred values, shared by the four stacks.
#pragma once
#include <array>

#include "state/complex.h"

namespace velmor {

inline constexpr int RegisterCount = 100;
using Registers = std::array<Complex, RegisterCount>;

}  // namespace velmor
