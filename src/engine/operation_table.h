// The operation table: every key code the calculator knows, in its fixed order.
#pragma once
#include <array>

#include "ops/operation.h"

namespace velmor {

struct OperationEntry {
  KeyCode key;
  OperationFn run;  // nullptr: the code is known but has no operation
};

inline constexpr std::size_t OperationTableSize = 96;
extern const std::array<OperationEntry, OperationTableSize> OperationTable;

// The first entry for the code, searched from the start; nullptr when none or unbound.
OperationFn find_operation(KeyCode key);

}  // namespace velmor
