// Undo and redo of whole keys: snapshots of everything a key can change, up to 100 levels.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "state/calculator.h"

namespace velmor {

inline constexpr std::size_t UndoLevels = 100;

// What a key can change: the stacks and their tops, the current stack, the registers, last X,
// imaginary mode, the number format and places, and the angle mode. A key changes one stack
// at most, so snapshots share the stacks and registers that did not change between them.
struct CalculatorSnapshot {
  using Entries = std::vector<Complex>;  // a stack up to its last non-zero entry
  using RegisterFile = std::array<Complex, RegisterCount>;

  std::array<std::shared_ptr<const Entries>, StackCount> stacks;
  std::array<std::int16_t, StackCount> tops{};
  int current_stack = 0;
  std::shared_ptr<const RegisterFile> registers;
  Complex last_x;
  bool imaginary_mode = false;
  std::int16_t number_format = 1;
  std::int16_t signif = 4;
  std::int16_t deg_mode = 0;

  // The state now; parts equal to those of like (when given) are shared with it.
  static CalculatorSnapshot take(const Calculator& calc, const CalculatorSnapshot* like = nullptr);
  void restore(Calculator& calc) const;
  // The same state with X of the current stack replaced.
  CalculatorSnapshot with_x(const Complex& x) const;
  // Bit for bit, so a NaN equals itself and -0 differs from +0. Last X is left out: every
  // key sets it, and a key that changed nothing else should not add a level.
  bool same_as(const CalculatorSnapshot& other) const;
};

class UndoHistory {
 public:
  // A snapshot of the state now, sharing what has not changed since the last one taken.
  CalculatorSnapshot snapshot(const Calculator& calc);
  // Records the state before a change; clears what could be redone.
  void record(CalculatorSnapshot before);
  // Puts back the state before the last change; false when there is none.
  bool undo(Calculator& calc);
  bool redo(Calculator& calc);
  std::size_t undo_levels() const { return undo_.size(); }
  // The memory the kept levels take, each shared part counted once.
  std::size_t stored_bytes() const;

  // The state before the number being typed started, kept until it is committed or abandoned.
  std::optional<CalculatorSnapshot> before_number;

 private:
  std::deque<CalculatorSnapshot> undo_;
  std::vector<CalculatorSnapshot> redo_;
  std::optional<CalculatorSnapshot> latest_;
};

}  // namespace velmor
