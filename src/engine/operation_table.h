// The operation table: every key code the calculator knows, in its fixed order, and what each does.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "ops/operation.h"

namespace velmor {

struct OperationEntry {
  KeyCode key;
  std::string_view description;  // appended before the operation runs; empty for none
  StackMove move;                // the stack movement after it
  bool lifts;                    // the stack lifts (X pushed) before it runs
  OperationFn run;               // nullptr: the code is known but has no operation
};

inline constexpr std::size_t OperationTableSize = 96;
extern const std::array<OperationEntry, OperationTableSize> OperationTable;

// The first entry for the code, searched from the start; nullptr when the code is not known.
const OperationEntry* find_entry(KeyCode key);
// The operation of the first entry for the code; nullptr when none or unbound.
OperationFn find_operation(KeyCode key);

}  // namespace velmor
