// StackSet: the four stacks of complex values with their tops, and the push and drop primitives.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "state/complex.h"

namespace velmor {

inline constexpr int StackCount = 4;
inline constexpr int MaxStackMax = 1022;

class StackSet {
 public:
  // stack_max is brought into 1..1022 (Y must exist; the four stacks must fit).
  explicit StackSet(int stack_max);
  // A copy's stack pointers would point into the original; a move takes the entries along.
  StackSet(const StackSet&) = delete;
  StackSet& operator=(const StackSet&) = delete;
  StackSet(StackSet&&) = default;
  StackSet& operator=(StackSet&&) = default;

  int stack_max() const { return stack_max_; }
  int current() const { return current_; }
  void set_current(int index) { current_ = index & 3; }

  int top() const { return top_[current_]; }
  int top_of(int stack) const { return top_[stack]; }
  void set_top(int value) { top_[current_] = static_cast<std::int16_t>(value); }

  // Entry i (0 = X, 1 = Y) of the current stack, or of a given stack; i in 0..stack_max.
  Complex& entry(int i) { return stacks_[current_][i]; }
  const Complex& entry(int i) const { return stacks_[current_][i]; }
  Complex& entry_of(int stack, int i) { return stacks_[stack][i]; }
  const Complex& entry_of(int stack, int i) const { return stacks_[stack][i]; }

  // Lift the current stack by one and put v in X; a full stack loses its top entry.
  void push(Complex v);
  // Drop the current stack by one; a full stack 0 keeps its top value twice.
  void drop();
  // Every entry of all four stacks := (0, 0); tops unchanged.
  void zero_all();

 private:
  int stack_max_;
  int current_ = 0;
  std::vector<Complex> entries_;
  std::array<Complex*, StackCount> stacks_{};
  std::array<std::int16_t, StackCount> top_{};
  static constexpr std::array<bool, StackCount> DropClearsTop{false, true, true, true};
};

}  // namespace velmor
