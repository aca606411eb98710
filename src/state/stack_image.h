// A stack's slots as the undo history keeps them: chunks that images share until one is written.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "state/complex.h"

namespace velmor {

// A stack is a ring of slots, a power of two of them, in chunks of ChunkSlots; the largest
// (1023 entries and one spare slot) is MaxChunks chunks.
inline constexpr int ChunkSlots = 32;
inline constexpr int MaxChunks = 32;

// Values and runs of them are compared with memcmp: a padding byte would make equal values
// differ, so there must be none.
static_assert(sizeof(Complex) == 2 * sizeof(double), "Complex is its two doubles and nothing else");
// Whether two values are the same to the last bit (a zero's sign, a not-a-number's payload).
inline bool same_bits(const Complex& a, const Complex& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UnderAddressSanitizer = true;
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif

// Shared ownership on the calculator's one thread: a plain count, so copying an image costs
// no atomic operation per chunk.
template <class T>
class OneThreadShared {
 public:
  OneThreadShared() = default;
  template <class... Args>
  static OneThreadShared make(Args&&... args) {
    OneThreadShared p;
    p.node_ = new (block()) Node{T(std::forward<Args>(args)...), 1};
    return p;
  }
  OneThreadShared(const OneThreadShared& o) : node_(o.node_) {
    if (node_ != nullptr) ++node_->refs;
  }
  OneThreadShared(OneThreadShared&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  OneThreadShared& operator=(OneThreadShared o) noexcept {
    std::swap(node_, o.node_);
    return *this;
  }
  ~OneThreadShared() {
    if (node_ != nullptr && --node_->refs == 0) release(node_);
  }
  // A new value built in place by fill(value&) before anyone shares it: no copy of it is made.
  template <class Fill>
  static OneThreadShared make_with(Fill&& fill) {
    OneThreadShared p;
    p.node_ = new (block()) Node{T{}, 1};
    fill(p.node_->value);
    return p;
  }
  const T& operator*() const { return node_->value; }
  const T* operator->() const { return &node_->value; }
  const void* id() const { return node_; }
  bool operator==(const OneThreadShared& o) const { return node_ == o.node_; }
  bool operator!=(const OneThreadShared& o) const { return node_ != o.node_; }

 private:
  struct Node {
    T value;
    long refs;
  };
  Node* node_ = nullptr;

  // A key makes a chunk and a table and a level given up frees as many: the blocks of the last
  // ones freed are kept for the next, so that a key costs no trip through malloc. Under the
  // sanitizers every block goes back to them, so that a use after the last owner still shows.
  static constexpr int SpareLimit = UnderAddressSanitizer ? 0 : 64;
  static inline void* spare_[SpareLimit > 0 ? SpareLimit : 1]{};
  static inline int spares_ = 0;
  static void* block() {
    if (spares_ > 0) return spare_[--spares_];
    return ::operator new(sizeof(Node));
  }
  static void release(Node* node) {
    node->~Node();
    if (spares_ < SpareLimit) {
      spare_[spares_++] = node;
    } else {
      ::operator delete(node);
    }
  }
};

using SlotChunk = std::array<Complex, ChunkSlots>;

// Chunks in groups of GroupChunks, so that a new table shares the groups a key did not write:
// a write copies the table's few groups and one group, however deep the stack.
inline constexpr int GroupChunks = 8;
inline constexpr int MaxGroups = MaxChunks / GroupChunks;

struct ChunkGroup {
  std::array<OneThreadShared<SlotChunk>, GroupChunks> chunks;
};

struct ChunkTable {
  int count = 0;  // chunks in use: the ring's slots / ChunkSlots
  std::array<OneThreadShared<ChunkGroup>, MaxGroups> groups;

  int group_count() const { return (count + GroupChunks - 1) / GroupChunks; }
  const OneThreadShared<SlotChunk>& chunk(int c) const {
    return (*groups[static_cast<std::size_t>(c / GroupChunks)])
        .chunks[static_cast<std::size_t>(c % GroupChunks)];
  }
};

// One stack as it stood: its ring of slots, the slot of X, its top and its depth (the entries
// from depth up are (0, 0)).
struct StackImage {
  OneThreadShared<ChunkTable> table;
  std::uint16_t base = 0;
  std::int16_t top = 0;
  std::int16_t depth = 1;

  int slots() const { return table->count * ChunkSlots; }
  // Entry i counted from X: 0 is X.
  const Complex& entry(int i) const {
    const int s = (base + i) & (slots() - 1);
    return (*table->chunk(s / ChunkSlots))[s % ChunkSlots];
  }
  // The same entries and top, bit for bit, so a NaN equals itself and -0 differs from +0.
  bool same_entries(const StackImage& other) const;
  // Adds the bytes of the table, groups and chunks not yet in seen.
  std::size_t count_bytes(std::set<const void*>& seen) const;
};

}  // namespace velmor
