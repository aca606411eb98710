// Undo and redo of whole keys: snapshots of everything a key can change, up to 100 levels.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "state/calculator.h"

namespace velmor {

inline constexpr std::size_t UndoLevels = 100;

// A stack's entries from its last non-zero one (or its top) down to X, kept as slices of shared
// runs of values. Listed from the deep end, a push, a drop or an operation on X and Y leaves
// every deeper entry where it was, and a rotation or the push onto a full stack moves them
// all by one place: a new list takes those as slices of the old one's runs and keeps only the
// entries the key changed in a run of its own.
class SharedEntries {
 public:
  // The entries deep end first; a copy of them when like is null.
  static std::shared_ptr<const SharedEntries> make(const std::vector<Complex>& deep_first,
                                                   const SharedEntries* like);
  std::size_t size() const { return size_; }
  // Bit for bit, so a NaN equals itself and -0 differs from +0.
  bool equals(const Complex* deep_first, std::size_t n) const;
  bool equals(const SharedEntries& other) const;
  std::vector<Complex> deep_first() const;
  // Entry i counted from X: 0 is X.
  void copy_from_x(Complex* out) const;
  // Adds the bytes of the runs not yet in seen, and of this list's own slices.
  std::size_t count_bytes(std::set<const void*>& seen) const;

 private:
  struct Slice {
    std::shared_ptr<const std::vector<Complex>> run;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
  };
  void append(const SharedEntries& from, std::size_t first, std::size_t count);
  void append_copy(const Complex* values, std::size_t count);
  void coalesce();

  std::vector<Slice> slices_;
  std::size_t size_ = 0;
};

// What a key can change: the stacks and their tops, the current stack, the registers, last X,
// imaginary mode, the number format and places, and the angle mode. A key changes one stack
// at most, so snapshots share the stacks and registers that did not change between them, and
// a changed stack shares the entries the key did not change.
struct CalculatorSnapshot {
  using Entries = SharedEntries;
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
  // Bit for bit, so a NaN equals itself and -0 differs from +0. Last X is left out: every
  // key sets it, and a key that changed nothing else should not add a level.
  bool same_as(const CalculatorSnapshot& other) const;
};

// The levels of undo and redo, and the two ways a level can span more than one key: a number
// being typed (from its first character to the key that commits it) and a group of keys (a
// run of keys that undoes as one step).
class UndoHistory {
 public:
  // A snapshot of the state now, sharing what has not changed since the last one taken.
  CalculatorSnapshot snapshot(const Calculator& calc);
  // One level for a change: before, when the state now differs from it; clears what could
  // be redone then.
  void record_change(const CalculatorSnapshot& before, const Calculator& calc);
  // Puts back the state before the last change; false when there is none.
  bool undo(Calculator& calc);
  bool redo(Calculator& calc);
  std::size_t undo_levels() const { return undo_.size(); }
  // The memory the kept levels take, each shared part counted once.
  std::size_t stored_bytes() const;

  // A number being typed: begun before its first character changes anything (the lift),
  // then committed once it is in X, or abandoned. A typed number and the key after it are
  // two levels.
  void begin_number(const Calculator& calc);
  bool number_begun() const { return before_number_.has_value(); }
  // The typed number is in X now: one level for it, from the state before it began.
  void commit_number(const Calculator& calc);
  // Puts back the state before the number began; false when no number is begun.
  bool abandon_number(Calculator& calc);

  // A run of keys that undoes as one level: every level recorded between begin_group and
  // end_group becomes one, the state before begin_group. Groups nest; the outermost counts.
  // Begin a group with no number being typed (commit it first), so that the number stays a
  // level of its own; a number begun in the group and still typed at its end is one level
  // with the group.
  void begin_group(const Calculator& calc);
  void end_group(const Calculator& calc);
  bool in_group() const { return group_depth_ > 0; }

 private:
  void record(CalculatorSnapshot before);

  std::deque<CalculatorSnapshot> undo_;
  std::vector<CalculatorSnapshot> redo_;
  std::optional<CalculatorSnapshot> latest_;
  std::optional<CalculatorSnapshot> before_number_;
  // The open group: its depth, the state before it, and the levels below it, which it keeps.
  int group_depth_ = 0;
  std::optional<CalculatorSnapshot> before_group_;
  std::size_t group_floor_ = 0;
  bool group_touched_redo_ = false;
  bool number_in_group_ = false;  // the number being typed began inside the open group
};

}  // namespace velmor
