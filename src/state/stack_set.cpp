// The stack primitives: every automatic lift and drop of a stack passes through here.
#include "state/stack_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmor {

namespace {

// Compares bits, not numbers: -0.0 and NaN do not count as zero, so clear_above_top keeps them.
bool is_zero(const Complex& v) { return std::memcmp(&v, &ZeroValue, sizeof v) == 0; }

// Doubles from one chunk until entries 0 to stack_max and one spare slot fit: 22 and 30 give 32
// slots, 31 gives 64. A power of two lets an index wrap with a mask.
int ring_slots(int stack_max) {
  int slots = ChunkSlots;
  while (slots < stack_max + 2) slots *= 2;
  return slots;
}

}  // namespace

StackSet::StackSet(int stack_max)
    : stack_max_(std::clamp(stack_max, 1, MaxStackMax)),
      slots_(ring_slots(stack_max_)),
      entries_(static_cast<std::size_t>(StackCount * slots_), ZeroValue) {
  SlotChunk zeros;
  zeros.fill(ZeroValue);
  ChunkTable table;
  table.count = slots_ / ChunkSlots;
  // One zero chunk, group and table serve all the stacks' first images; image_of replaces only
  // what has changed.
  const auto zero_chunk = OneThreadShared<SlotChunk>::make(zeros);
  ChunkGroup group;
  for (int c = 0; c < std::min(table.count, GroupChunks); ++c)
    group.chunks[static_cast<std::size_t>(c)] = zero_chunk;
  const auto zero_group = OneThreadShared<ChunkGroup>::make(group);
  for (int g = 0; g < table.group_count(); ++g)
    table.groups[static_cast<std::size_t>(g)] = zero_group;
  const auto all_zero = OneThreadShared<ChunkTable>::make(table);
  for (int k = 0; k < StackCount; ++k) {
    stacks_[k] = entries_.data() + k * slots_;
    depth_[k] = 1;
    imaged_[k].table = all_zero;
  }
}

// Lowers the depth past zero entries, but not below top + 1, and tells whether the ring may turn.
// With top 2 and depth 5, zeros in entries 3 and 4 give depth 3 and true; a nonzero entry 4 leaves
// 5 and false.
bool StackSet::clear_above_top(int k) {
  int d = depth_[k];
  while (d > top_[k] + 1 && is_zero(at(k, d - 1))) --d;
  depth_[k] = static_cast<std::int16_t>(d);
  return d <= top_[k] + 1;
}

void StackSet::push(Complex v) {
  const int k = current_;
  const int old_top = top_[k];
  const int t = std::min(old_top + 1, stack_max_);
  const bool turns = clear_above_top(k);
  top_[k] = static_cast<std::int16_t>(t);
  if (!turns) {
    // Something nonzero lies above the top, so entries move one by one and it stays in place.
    // Going downwards reads each entry before it is overwritten.
    for (int i = t; i >= 1; --i) entry(i) = entry(i - 1);
    entry(0) = v;
    return;
  }
  turn(k, -1);
  // On a full stack the lost top entry has turned past stack_max.
  if (old_top == stack_max_) put(k, stack_max_ + 1) = ZeroValue;
  put(k, 0) = v;
  depth_[k] = static_cast<std::int16_t>(t + 1);
}

void StackSet::drop() {
  const int k = current_;
  const int t = top_[k];
  // False only for a full stack whose DropClearsTop is unset: its top entry then stays and is also
  // copied one place down.
  const bool clears = DropClearsTop[k] || t < stack_max_;
  if (!clear_above_top(k)) {
    for (int i = 0; i < t; ++i) entry(i) = entry(i + 1);
    if (clears) {
      entry(t) = ZeroValue;
      top_[k] = static_cast<std::int16_t>(std::max(t - 1, 0));
    }
    return;
  }
  // X turns past stack_max and must be (0, 0) there; the (0, 0) above the top turns into it.
  const Complex old_top = at(k, t);
  put(k, 0) = ZeroValue;
  turn(k, 1);
  if (clears) {
    top_[k] = static_cast<std::int16_t>(std::max(t - 1, 0));
  } else {
    // The turn moved the old top to t - 1; writing it again at t repeats it.
    put(k, t) = old_top;
  }
  depth_[k] = static_cast<std::int16_t>(top_[k] + 1);
}

// X is overwritten, so a caller that wants it at the top passes it as v; the top index does not
// change.
void StackSet::rotate_down(Complex v) {
  const int k = current_;
  const int t = top_[k];
  if (!clear_above_top(k)) {
    for (int i = 0; i < t; ++i) entry(i) = entry(i + 1);
    entry(t) = v;
    return;
  }
  put(k, 0) = ZeroValue;
  turn(k, 1);
  put(k, t) = v;
  depth_[k] = static_cast<std::int16_t>(t + 1);
}

void StackSet::rotate_up() {
  const int k = current_;
  const int t = top_[k];
  // Read before anything moves, since both paths below overwrite or shift the top entry.
  const Complex from_top = at(k, t);
  if (!clear_above_top(k)) {
    for (int i = t; i >= 1; --i) entry(i) = entry(i - 1);
    entry(0) = from_top;
    return;
  }
  turn(k, -1);
  // After the turn the old top sits at t + 1, above the top, where a zero must stand for the next
  // turn.
  put(k, t + 1) = ZeroValue;
  put(k, 0) = from_top;
  depth_[k] = static_cast<std::int16_t>(t + 1);
}

void StackSet::zero_all() {
  std::fill(entries_.begin(), entries_.end(), ZeroValue);
  for (int k = 0; k < StackCount; ++k) {
    // Marks every chunk as written; image_of masks off the bits past the chunks in use. The tops
    // are left as they are.
    written_[k] = ~std::uint32_t{0};
    depth_[k] = 1;
  }
}

// Refreshes the stack's last image and returns it. Bits in written_ name the chunks to check, and
// unchanged ones stay shared with earlier images.
StackImage StackSet::image_of(int k) const {
  StackImage& image = imaged_[k];
  std::uint32_t written = written_[k];
  written_[k] = 0;
  if (written != 0) {
    const ChunkTable& shared = *image.table;
    // Shifting a 32-bit value by 32 is undefined, so the largest ring takes the full mask
    // directly.
    written &=
        shared.count == MaxChunks ? ~std::uint32_t{0} : (std::uint32_t{1} << shared.count) - 1;
    std::uint32_t changed = 0;
    for (std::uint32_t w = written; w != 0; w &= w - 1) {
      const int c = std::countr_zero(w);
      // A chunk rewritten with the same bytes is not copied, so its image still shares it.
      if (std::memcmp(stacks_[k] + c * ChunkSlots, shared.chunk(c)->data(), sizeof(SlotChunk)) != 0)
        changed |= std::uint32_t{1} << c;
    }
    if (changed != 0) {
      // Built in place, sharing every group and chunk not written: a new group for each one
      // written, in it a new chunk for each chunk written, each copied once.
      const Complex* const slots = stacks_[k];
      image.table = OneThreadShared<ChunkTable>::make_with([&](ChunkTable& table) {
        table.count = shared.count;
        for (int g = 0; g < shared.group_count(); ++g) {
          const auto index = static_cast<std::size_t>(g);
          constexpr std::uint32_t GroupMask = (std::uint32_t{1} << GroupChunks) - 1;
          // Changed chunk 10, for example, is bit 2 of group 1.
          const std::uint32_t in_group = (changed >> (g * GroupChunks)) & GroupMask;
          if (in_group == 0) {
            table.groups[index] = shared.groups[index];
            continue;
          }
          table.groups[index] = OneThreadShared<ChunkGroup>::make_with([&](ChunkGroup& group) {
            const ChunkGroup& was = *shared.groups[index];
            for (int i = 0; i < GroupChunks && g * GroupChunks + i < shared.count; ++i) {
              const auto at = static_cast<std::size_t>(i);
              if (((in_group >> i) & 1) == 0) {
                group.chunks[at] = was.chunks[at];
                continue;
              }
              const Complex* const from = slots + (g * GroupChunks + i) * ChunkSlots;
              group.chunks[at] = OneThreadShared<SlotChunk>::make_with(
                  [&](SlotChunk& chunk) { std::memcpy(chunk.data(), from, sizeof chunk); });
            }
          });
        }
      });
    }
  }
  // Copied even when no chunk changed, since these can differ while the slots' bytes do not.
  image.base = base_[k];
  image.top = top_[k];
  image.depth = depth_[k];
  return image;
}

void StackSet::restore(int k, const StackImage& image) {
  const ChunkTable& want = *image.table;
  if (want.count * ChunkSlots != slots_) {
    // An image of stacks of another size: entry by entry, as far as this stack reaches.
    const int n = std::min(image.slots() - 1, stack_max_ + 1);
    for (int i = 0; i <= stack_max_; ++i) writable(k, i) = i < n ? image.entry(i) : ZeroValue;
    top_[k] = static_cast<std::int16_t>(std::min<int>(image.top, stack_max_));
    return;
  }
  const ChunkTable& have = *imaged_[k].table;
  for (int c = 0; c < want.count; ++c) {
    // A chunk neither written since the last image nor different from that image's chunk already
    // holds the wanted bytes, so it is skipped.
    if (((written_[k] >> c) & 1) != 0 || want.chunk(c) != have.chunk(c))
      std::memcpy(stacks_[k] + c * ChunkSlots, want.chunk(c)->data(), sizeof(SlotChunk));
  }
  base_[k] = image.base;
  top_[k] = image.top;
  depth_[k] = image.depth;
  // The slots now match this image, so it becomes the base for the next image_of and no chunk
  // counts as written.
  imaged_[k] = image;
  written_[k] = 0;
}

}  // namespace velmor
