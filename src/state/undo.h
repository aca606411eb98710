// Undo and redo of whole keys: snapshots of everything a key can change, up to 100 levels.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "state/calculator.h"
#include "state/stack_image.h"

namespace velmor {

inline constexpr std::size_t UndoLevels = 100;

// What a key can change: the stacks and their tops, the current stack, the registers, last X,
// imaginary mode, the number format and places, and the angle mode. A key changes one stack
// at most, so snapshots share the stacks and registers that did not change between them, and
// a changed stack shares the chunks of its slots the key did not write (a lift, drop or
// rotation writes a slot or two, however deep the stack).
struct CalculatorSnapshot {
  using RegisterFile = std::array<Complex, RegisterCount>;

  std::array<StackImage, StackCount> stacks;
  int current_stack = 0;
  OneThreadShared<RegisterFile> registers;
  Complex last_x;
  bool imaginary_mode = false;
  std::int16_t number_format = 1;
  std::int16_t signif = 4;
  std::int16_t deg_mode = 0;

  // The state now. Each stack shares the chunks not written since its last snapshot; the
  // registers, when equal to like's (when given), are shared with it.
  static CalculatorSnapshot take(const Calculator& calc, const CalculatorSnapshot* like = nullptr);
  void restore(Calculator& calc) const;
  // True when take would give this snapshot again (last X too), bit for bit.
  bool describes(const Calculator& calc) const;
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
  void record(const CalculatorSnapshot& before);
  // The state now as latest_, which it returns, sharing what has not changed.
  const CalculatorSnapshot& take_latest(const Calculator& calc);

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
