// Comparing and measuring the images of a stack the undo history keeps.
#include "state/stack_image.h"

#include <algorithm>
#include <cstring>

namespace velmor {

namespace {

static_assert(sizeof(Complex) == 2 * sizeof(double), "Complex is its two doubles and nothing else");

bool same_bits(const Complex& a, const Complex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool StackImage::same_entries(const StackImage& o) const {
  if (top != o.top) return false;
  if (table == o.table && base == o.base) return true;
  if (base == o.base && table->count == o.table->count) {
    for (int c = 0; c < table->count; ++c) {
      const auto& mine = table->chunks[static_cast<std::size_t>(c)];
      const auto& theirs = o.table->chunks[static_cast<std::size_t>(c)];
      if (mine != theirs && std::memcmp(mine->data(), theirs->data(), sizeof(SlotChunk)) != 0)
        return false;
    }
    return true;
  }
  // The ring turned (a push, drop or rotation): entry by entry; from the deeper depth up both
  // are (0, 0).
  const int n = std::max(depth, o.depth);
  for (int i = 0; i < n; ++i)
    if (!same_bits(entry(i), o.entry(i))) return false;
  return true;
}

std::size_t StackImage::count_bytes(std::set<const void*>& seen) const {
  std::size_t bytes = 0;
  if (!seen.insert(table.id()).second) return bytes;
  bytes += sizeof(ChunkTable);
  for (int c = 0; c < table->count; ++c)
    if (seen.insert(table->chunks[static_cast<std::size_t>(c)].id()).second)
      bytes += sizeof(SlotChunk);
  return bytes;
}

}  // namespace velmor
