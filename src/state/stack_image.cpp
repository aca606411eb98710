// Comparing and measuring the images of a stack the undo history keeps.
#include "state/stack_image.h"

#include <algorithm>
#include <cstring>

namespace velmor {

bool StackImage::same_entries(const StackImage& o) const {
  if (top != o.top) return false;
  if (table == o.table && base == o.base) return true;
  if (base == o.base && table->count == o.table->count) {
    for (int c = 0; c < table->count; ++c) {
      if (table->groups[static_cast<std::size_t>(c / GroupChunks)] ==
          o.table->groups[static_cast<std::size_t>(c / GroupChunks)]) {
        c += GroupChunks - 1 - c % GroupChunks;  // the whole group is shared
        continue;
      }
      const auto& mine = table->chunk(c);
      const auto& theirs = o.table->chunk(c);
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
  for (int g = 0; g < table->group_count(); ++g) {
    if (!seen.insert(table->groups[static_cast<std::size_t>(g)].id()).second) continue;
    bytes += sizeof(ChunkGroup);
    for (int c = g * GroupChunks; c < std::min(table->count, (g + 1) * GroupChunks); ++c)
      if (seen.insert(table->chunk(c).id()).second) bytes += sizeof(SlotChunk);
  }
  return bytes;
}

}  // namespace velmor
