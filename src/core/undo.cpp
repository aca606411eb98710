// Snapshots of the calculator's changeable state and the undo/redo history over them.
#include "core/undo.h"

#include <cstring>

namespace velmor {

namespace {

// Compares bytes, not numbers: 0.0 and -0.0 differ, while a NaN matches a NaN of the same bits, so
// an unchanged NaN does not count as a change.
bool same_bits(const Complex& a, const Complex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_values(const std::vector<Complex>& a, const std::vector<Complex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same_bits(a[i], b[i])) return false;
  return true;
}

}  // namespace

CalculatorSnapshot CalculatorSnapshot::take(const Calculator& calc) {
  CalculatorSnapshot s;
  const StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    // Entries above the last non-zero one are (0, 0) and need no room.
    int last = live.stack_max();
    while (last > live.top_of(k) && same_bits(live.entry_of(k, last), ZeroValue)) --last;
    // The end pointer is one past last. With the top at 1 and the highest non-zero entry at 3,
    // entries 0 to 3 are copied.
    s.stacks[k].assign(&live.entry_of(k, 0), &live.entry_of(k, 0) + last + 1);
    s.tops[k] = static_cast<std::int16_t>(live.top_of(k));
  }
  s.current_stack = live.current();
  s.registers = calc.registers;
  s.last_x = calc.last_x;
  s.imaginary_mode = calc.run.imaginary_mode;
  s.number_format = calc.settings.number_format;
  s.signif = calc.settings.signif;
  s.deg_mode = calc.settings.deg_mode;
  return s;
}

void CalculatorSnapshot::restore(Calculator& calc) const {
  StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    // entry() and set_top() work on the current stack, so each stack is made current in turn and
    // the saved choice is set afterwards.
    live.set_current(k);
    // Runs to stack_max, not just the saved size, so that entries trimmed by take() are zeroed
    // instead of keeping later values.
    for (int i = 0; i <= live.stack_max(); ++i)
      live.entry(i) = i < static_cast<int>(stacks[k].size()) ? stacks[k][i] : ZeroValue;
    live.set_top(tops[k]);
  }
  live.set_current(current_stack);
  calc.registers = registers;
  calc.last_x = last_x;
  calc.run.imaginary_mode = imaginary_mode;
  calc.settings.number_format = number_format;
  calc.settings.signif = signif;
  calc.settings.deg_mode = deg_mode;
}

bool CalculatorSnapshot::same_as(const CalculatorSnapshot& o) const {
  for (int k = 0; k < StackCount; ++k)
    if (!same_values(stacks[k], o.stacks[k]) || tops[k] != o.tops[k]) return false;
  for (std::size_t i = 0; i < registers.size(); ++i)
    if (!same_bits(registers[i], o.registers[i])) return false;
  return current_stack == o.current_stack && imaginary_mode == o.imaginary_mode && number_format == o.number_format &&
         signif == o.signif && deg_mode == o.deg_mode;
}

// A new change clears redo_, since its states no longer follow from the present one; beyond
// UndoLevels the oldest level is dropped.
void UndoHistory::record(CalculatorSnapshot before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > UndoLevels) undo_.pop_front();
  redo_.clear();
}

bool UndoHistory::undo(Calculator& calc) {
  if (undo_.empty()) return false;
  // The present state must be saved before restore() overwrites it, or redo could not return to
  // it.
  redo_.push_back(CalculatorSnapshot::take(calc));
  undo_.back().restore(calc);
  undo_.pop_back();
  return true;
}

bool UndoHistory::redo(Calculator& calc) {
  if (redo_.empty()) return false;
  // Pushes directly because record() would clear redo_. No trimming is needed: undo and redo move
  // one level across, so their total stays the same.
  undo_.push_back(CalculatorSnapshot::take(calc));
  redo_.back().restore(calc);
  redo_.pop_back();
  return true;
}

}  // namespace velmor
