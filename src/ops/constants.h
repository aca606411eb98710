// The constants key: CODATA 2018 values and mathematical constants, chosen in a window and
// pushed into X as pi is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ops/operation.h"

namespace velmor {

enum class ConstantGroup : std::uint8_t {
  Universal,
  Electromagnetic,
  AtomicAndNuclear,
  PhysicoChemical,
  Adopted,
  Mathematics,
};

// One row of the table; the texts are CP437.
struct NamedConstant {
  ConstantGroup group;
  std::string_view symbol;
  std::string_view name;
  // The decimal as published, digit groups closed up; "(nn)" is the standard uncertainty in the
  // last digits. An exact value with no end (h/2pi, pi) is its first 22 digits, past what a
  // double holds.
  std::string_view value;
  std::string_view unit;
  bool exact;                    // exactly defined: no uncertainty
  std::string_view description;  // 15 characters, for the description line
};

std::string_view group_title(ConstantGroup group);
// Every constant in the window's order, group by group.
std::span<const NamedConstant> constant_table();
// The nearest double to the row's decimal text (the uncertainty left out).
double constant_value(const NamedConstant& constant);

// Shows the constants window; the index into constant_table() of the one chosen, or nothing
// when it was closed with Escape.
std::optional<std::size_t> choose_constant(const DialogView& view);
// The constant into X' with its description. The stack lifts before it, as for pi.
void push_constant(Operation& op, const NamedConstant& constant);

}  // namespace velmor
