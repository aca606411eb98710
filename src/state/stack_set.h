// StackSet: the four stacks of complex values with their tops, and the push and drop primitives.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "state/complex.h"
#include "state/stack_image.h"

namespace velmor {

inline constexpr int StackCount = 4;
inline constexpr int MaxStackMax = 1022;

// Each stack is a ring of slots (a power of two, at least one more than its entries), so that a
// lift, a drop or a rotation turns the ring by one place and writes a slot or two, however deep
// the stack is. That holds while the entries above the top are (0, 0), as they are unless Swap
// x with stack position put a value there; then the entries move one by one. The slots beyond
// stack_max are always (0, 0).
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
  // The entries from this index up are (0, 0) (it may be more than the last non-zero one + 1).
  int depth_of(int stack) const { return depth_[stack]; }

  // Entry i (0 = X, 1 = Y) of the current stack, or of a given stack; i in 0..stack_max.
  // A reference from the writable forms is for writing now: a push, drop or rotation moves
  // the entries under it, and an image taken after the write would not see it.
  Complex& entry(int i) { return writable(current_, i); }
  const Complex& entry(int i) const { return at(current_, i); }
  Complex& entry_of(int stack, int i) { return writable(stack, i); }
  const Complex& entry_of(int stack, int i) const { return at(stack, i); }

  // Lift the current stack by one and put v in X; a full stack loses its top entry.
  void push(Complex v);
  // Drop the current stack by one; a full stack 0 keeps its top value twice.
  void drop();
  // Entries 0..top of the current stack turned by one: X leaves for the top and v takes its
  // place there (rotate_down), or the top entry comes down to X (rotate_up).
  void rotate_down(Complex v);
  void rotate_up();
  // Every entry of all four stacks := (0, 0); tops unchanged.
  void zero_all();

  // The stack as it is now, sharing with the last image taken or restored every chunk that
  // has not been written since.
  StackImage image_of(int stack) const;
  // True when image_of would give this image: nothing written since it was taken or restored.
  bool unchanged_since(int stack, const StackImage& image) const {
    const StackImage& last = imaged_[stack];
    return written_[stack] == 0 && image.table == last.table && image.base == base_[stack] &&
           image.top == top_[stack] && image.depth == depth_[stack];
  }
  // The stack as the image has it; writes only the chunks that differ from the stack now.
  void restore(int stack, const StackImage& image);

 private:
  int slot_of(int stack, int i) const { return (base_[stack] + i) & (slots_ - 1); }
  const Complex& at(int stack, int i) const { return stacks_[stack][slot_of(stack, i)]; }
  Complex& writable(int stack, int i) {
    if (i >= depth_[stack]) depth_[stack] = static_cast<std::int16_t>(i + 1);
    return put(stack, i);
  }
  // Slot i from X (any slot of the ring, beyond stack_max too), noted as written.
  Complex& put(int stack, int i) {
    const int s = slot_of(stack, i);
    written_[stack] |= std::uint32_t{1} << (s / ChunkSlots);
    return stacks_[stack][s];
  }
  void turn(int stack, int by) {
    base_[stack] = static_cast<std::uint16_t>((base_[stack] + by) & (slots_ - 1));
  }
  // True when every entry above the top is (0, 0); lowers the depth to what it finds.
  bool clear_above_top(int stack);

  int stack_max_;
  int slots_;  // per stack: a power of two above stack_max + 1, at least ChunkSlots
  int current_ = 0;
  std::vector<Complex> entries_;
  std::array<Complex*, StackCount> stacks_{};
  std::array<std::int16_t, StackCount> top_{};
  std::array<std::int16_t, StackCount> depth_{};
  std::array<std::uint16_t, StackCount> base_{};  // the slot of X
  // What image_of shares from: the last image taken or restored, and the chunks written
  // since. Taking an image changes no entry, so it is allowed on a const stack set.
  mutable std::array<StackImage, StackCount> imaged_{};
  mutable std::array<std::uint32_t, StackCount> written_{};  // a bit a chunk
  static_assert(MaxChunks <= 32, "a stack's chunks are bits of a written_ entry");
  static constexpr std::array<bool, StackCount> DropClearsTop{false, true, true, true};
};

}  // namespace velmor
