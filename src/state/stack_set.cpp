// The stack primitives: every automatic lift and drop of a stack passes through here.
#include "state/stack_set.h"

#include <algorithm>

namespace velmor {

// Each stack takes stack_max_ + 1 entries, indices 0 to stack_max_: with stack_max_ 3, stack 2
// starts at element 8.
StackSet::StackSet(int stack_max)
    : stack_max_(std::clamp(stack_max, 1, MaxStackMax)),
      entries_(static_cast<std::size_t>(StackCount * (stack_max_ + 1)), ZeroValue) {
  for (int k = 0; k < StackCount; ++k) stacks_[k] = entries_.data() + k * (stack_max_ + 1);
}

void StackSet::push(Complex v) {
  Complex* s = stacks_[current_];
  const int t = std::min(top_[current_] + 1, stack_max_);
  top_[current_] = static_cast<std::int16_t>(t);
  // Goes from the top down, so each entry is read before it is overwritten.
  for (int i = t; i >= 1; --i) s[i] = s[i - 1];
  s[0] = v;
}

void StackSet::drop() {
  Complex* s = stacks_[current_];
  const int t = top_[current_];
  for (int i = 0; i < t; ++i) s[i] = s[i + 1];
  // From top 0 the loop moves nothing: X itself is zeroed and the top stays 0.
  if (DropClearsTop[current_] || t < stack_max_) {
    s[t] = ZeroValue;
    top_[current_] = static_cast<std::int16_t>(std::max(t - 1, 0));
  }
}

void StackSet::zero_all() { std::fill(entries_.begin(), entries_.end(), ZeroValue); }

}  // namespace velmor
