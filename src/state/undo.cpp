// Snapshots of the calculator's changeable state and the undo/redo history over them.
#include "state/undo.h"

#include <cstring>
#include <set>

namespace velmor {

namespace {

bool same_bits(const Complex& a, const Complex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_values(const Complex* a, std::size_t n, const std::vector<Complex>& b) {
  return n == b.size() && (n == 0 || std::memcmp(a, b.data(), n * sizeof(Complex)) == 0);
}

}  // namespace

CalculatorSnapshot CalculatorSnapshot::take(const Calculator& calc,
                                            const CalculatorSnapshot* like) {
  CalculatorSnapshot s;
  const StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    // Entries above the last non-zero one are (0, 0) and need no room.
    int last = live.stack_max();
    while (last > live.top_of(k) && same_bits(live.entry_of(k, last), ZeroValue)) --last;
    const Complex* first = &live.entry_of(k, 0);
    const auto n = static_cast<std::size_t>(last + 1);
    if (like != nullptr && same_values(first, n, *like->stacks[k])) {
      s.stacks[k] = like->stacks[k];
    } else {
      s.stacks[k] = std::make_shared<const Entries>(first, first + n);
    }
    s.tops[k] = static_cast<std::int16_t>(live.top_of(k));
  }
  s.current_stack = live.current();
  if (like != nullptr && std::memcmp(like->registers->data(), calc.registers.data(),
                                     sizeof(RegisterFile)) == 0) {
    s.registers = like->registers;
  } else {
    s.registers = std::make_shared<const RegisterFile>(calc.registers);
  }
  s.last_x = calc.last_x;
  s.imaginary_mode = calc.run.imaginary_mode;
  s.number_format = calc.settings.number_format;
  s.signif = calc.settings.signif;
  s.deg_mode = calc.settings.deg_mode;
  return s;
}

CalculatorSnapshot CalculatorSnapshot::with_x(const Complex& x) const {
  CalculatorSnapshot s = *this;
  auto entries = std::make_shared<Entries>(*stacks[static_cast<std::size_t>(current_stack)]);
  (*entries)[0] = x;
  s.stacks[static_cast<std::size_t>(current_stack)] = std::move(entries);
  return s;
}

void CalculatorSnapshot::restore(Calculator& calc) const {
  StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    const Entries& saved = *stacks[k];
    live.set_current(k);
    for (int i = 0; i <= live.stack_max(); ++i)
      live.entry(i) = i < static_cast<int>(saved.size()) ? saved[static_cast<std::size_t>(i)]
                                                         : ZeroValue;
    live.set_top(tops[k]);
  }
  live.set_current(current_stack);
  calc.registers = *registers;
  calc.last_x = last_x;
  calc.run.imaginary_mode = imaginary_mode;
  calc.settings.number_format = number_format;
  calc.settings.signif = signif;
  calc.settings.deg_mode = deg_mode;
}

bool CalculatorSnapshot::same_as(const CalculatorSnapshot& o) const {
  for (int k = 0; k < StackCount; ++k) {
    if (tops[k] != o.tops[k]) return false;
    if (stacks[k] != o.stacks[k] &&
        !same_values(stacks[k]->data(), stacks[k]->size(), *o.stacks[k]))
      return false;
  }
  if (registers != o.registers &&
      std::memcmp(registers->data(), o.registers->data(), sizeof(RegisterFile)) != 0)
    return false;
  return current_stack == o.current_stack && imaginary_mode == o.imaginary_mode &&
         number_format == o.number_format && signif == o.signif && deg_mode == o.deg_mode;
}

CalculatorSnapshot UndoHistory::snapshot(const Calculator& calc) {
  CalculatorSnapshot s = CalculatorSnapshot::take(calc, latest_ ? &*latest_ : nullptr);
  latest_ = s;
  return s;
}

std::size_t UndoHistory::stored_bytes() const {
  std::set<const void*> seen;
  std::size_t bytes = 0;
  const auto count = [&](const CalculatorSnapshot& snapshot) {
    for (const auto& entries : snapshot.stacks)
      if (seen.insert(entries.get()).second) bytes += entries->size() * sizeof(Complex);
    if (seen.insert(snapshot.registers.get()).second) bytes += sizeof(*snapshot.registers);
    bytes += sizeof snapshot;
  };
  for (const auto& s : undo_) count(s);
  for (const auto& s : redo_) count(s);
  return bytes;
}

void UndoHistory::record(CalculatorSnapshot before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > UndoLevels) undo_.pop_front();
  redo_.clear();
}

bool UndoHistory::undo(Calculator& calc) {
  if (undo_.empty()) return false;
  redo_.push_back(snapshot(calc));
  undo_.back().restore(calc);
  undo_.pop_back();
  return true;
}

bool UndoHistory::redo(Calculator& calc) {
  if (redo_.empty()) return false;
  undo_.push_back(snapshot(calc));
  redo_.back().restore(calc);
  redo_.pop_back();
  return true;
}

}  // namespace velmor
