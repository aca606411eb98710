// Snapshots of the calculator's changeable state and the undo/redo history over them.
#include "state/undo.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace velmor {

namespace {

// The registers are compared with one memcmp, as same_bits compares a value.
static_assert(sizeof(CalculatorSnapshot::RegisterFile) == RegisterCount * sizeof(Complex),
              "the registers lie next to each other");

}  // namespace

// Builds the snapshot from one image per stack plus the settings a key can change. UndoHistory
// passes its latest_ as like, so a run of keys that leaves the registers alone keeps a single
// register block among all its snapshots.
CalculatorSnapshot CalculatorSnapshot::take(const Calculator& calc,
                                            const CalculatorSnapshot* like) {
  CalculatorSnapshot s;
  const StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) s.stacks[k] = live.image_of(k);
  s.current_stack = live.current();
  // Compared by bits, not by ==: a NaN register still counts as equal and the block is shared,
  // while 0.0 turned into -0.0 gets a new block.
  if (like != nullptr &&
      std::memcmp(like->registers->data(), calc.registers.data(), sizeof(RegisterFile)) == 0) {
    s.registers = like->registers;
  } else {
    s.registers = OneThreadShared<RegisterFile>::make(calc.registers);
  }
  s.last_x = calc.last_x;
  s.imaginary_mode = calc.run.imaginary_mode;
  s.number_format = calc.settings.number_format;
  s.signif = calc.settings.signif;
  s.deg_mode = calc.settings.deg_mode;
  return s;
}

void CalculatorSnapshot::restore(Calculator& calc) const {
  StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) live.restore(k, stacks[k]);
  live.set_current(current_stack);
  // Copies the values out of the shared block, so later writes to the live registers can't reach
  // the snapshots that hold it.
  calc.registers = *registers;
  calc.last_x = last_x;
  calc.run.imaginary_mode = imaginary_mode;
  calc.settings.number_format = number_format;
  calc.settings.signif = signif;
  calc.settings.deg_mode = deg_mode;
}

bool CalculatorSnapshot::same_as(const CalculatorSnapshot& o) const {
  for (int k = 0; k < StackCount; ++k)
    if (!stacks[k].same_entries(o.stacks[k])) return false;
  // The full memcmp runs only when the two handles differ.
  if (registers != o.registers &&
      std::memcmp(registers->data(), o.registers->data(), sizeof(RegisterFile)) != 0)
    return false;
  return current_stack == o.current_stack && imaginary_mode == o.imaginary_mode &&
         number_format == o.number_format && signif == o.signif && deg_mode == o.deg_mode;
}

// Stricter than same_as, since last X counts here. A stack written back to its old values also
// gives false; that costs only a new take. The register memcmp stands last, so any cheaper
// difference skips it.
bool CalculatorSnapshot::describes(const Calculator& calc) const {
  const StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k)
    if (!live.unchanged_since(k, stacks[k])) return false;
  return current_stack == live.current() && same_bits(last_x, calc.last_x) &&
         imaginary_mode == calc.run.imaginary_mode &&
         number_format == calc.settings.number_format && signif == calc.settings.signif &&
         deg_mode == calc.settings.deg_mode &&
         std::memcmp(registers->data(), calc.registers.data(), sizeof(RegisterFile)) == 0;
}

// The reference is into latest_, which the next call may overwrite; a caller that keeps the state
// must copy it, as snapshot does.
const CalculatorSnapshot& UndoHistory::take_latest(const Calculator& calc) {
  // Most keys take the state twice with nothing changed between (after a typed number and
  // before the key that follows it): the one taken last is then the state.
  if (latest_ && latest_->describes(calc)) return *latest_;
  // The new snapshot is complete before it is assigned, so like may point at the one being
  // replaced.
  latest_ = CalculatorSnapshot::take(calc, latest_ ? &*latest_ : nullptr);
  return *latest_;
}

CalculatorSnapshot UndoHistory::snapshot(const Calculator& calc) { return take_latest(calc); }

std::size_t UndoHistory::stored_bytes() const {
  std::set<const void*> seen;
  std::size_t bytes = 0;
  const auto count = [&](const CalculatorSnapshot& snapshot) {
    for (const StackImage& image : snapshot.stacks) bytes += image.count_bytes(seen);
    // The set of seen parts spans both lists, so a block held by several levels adds its size at
    // its first sight only.
    if (seen.insert(snapshot.registers.id()).second) bytes += sizeof(*snapshot.registers);
    bytes += sizeof snapshot;
  };
  for (const auto& s : undo_) count(s);
  for (const auto& s : redo_) count(s);
  return bytes;
}

void UndoHistory::record(const CalculatorSnapshot& before) {
  undo_.push_back(before);
  if (undo_.size() > UndoLevels) {
    undo_.pop_front();
    // Dropping the oldest level moves the others down one place, and the floor must follow. With
    // 100 levels at begin_group the floor is 100; the first record leaves 100 levels and floor 99,
    // so end_group keeps 99 and adds its own.
    if (group_floor_ > 0) --group_floor_;
  }
  redo_.clear();
  if (in_group()) group_touched_redo_ = true;
}

void UndoHistory::record_change(const CalculatorSnapshot& before, const Calculator& calc) {
  if (!take_latest(calc).same_as(before)) record(before);
}

bool UndoHistory::undo(Calculator& calc) {
  if (undo_.empty()) return false;
  // Must come before restore, which overwrites the state that redo needs.
  redo_.push_back(snapshot(calc));
  undo_.back().restore(calc);
  undo_.pop_back();
  if (in_group()) {
    // An undo can go below the group's start: floor 5 with 4 levels left becomes 4. Otherwise
    // end_group would erase from beyond the end.
    group_floor_ = std::min(group_floor_, undo_.size());
    group_touched_redo_ = true;
  }
  return true;
}

bool UndoHistory::redo(Calculator& calc) {
  if (redo_.empty()) return false;
  // Pushed directly, as record would clear redo_. No trim is needed: undo and redo only move a
  // level between the lists, so together they stay within UndoLevels.
  undo_.push_back(snapshot(calc));
  redo_.back().restore(calc);
  redo_.pop_back();
  if (in_group()) group_touched_redo_ = true;
  return true;
}

void UndoHistory::begin_number(const Calculator& calc) {
  before_number_ = snapshot(calc);
  number_in_group_ = in_group();
}

void UndoHistory::commit_number(const Calculator& calc) {
  if (!before_number_) return;
  const CalculatorSnapshot before = std::move(*before_number_);
  before_number_.reset();
  record_change(before, calc);
}

bool UndoHistory::abandon_number(Calculator& calc) {
  if (!before_number_) return false;
  before_number_->restore(calc);
  before_number_.reset();
  return true;
}

void UndoHistory::begin_group(const Calculator& calc) {
  if (group_depth_++ > 0) return;
  before_group_ = snapshot(calc);
  group_floor_ = undo_.size();
  group_touched_redo_ = false;
}

void UndoHistory::end_group(const Calculator& calc) {
  // An end without a begin leaves the depth at 0, and an inner end only lowers it.
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  undo_.erase(undo_.begin() + static_cast<std::ptrdiff_t>(group_floor_), undo_.end());
  CalculatorSnapshot before = std::move(*before_group_);
  before_group_.reset();
  // Redo levels from inside the group lead to states within it. If the group touched none, the
  // older ones stay until record_change finds a difference.
  if (group_touched_redo_) redo_.clear();
  if (before_number_ && number_in_group_) {
    // The number the group left being typed commits or abandons the group with it.
    before_number_ = std::move(before);
    number_in_group_ = false;
  } else {
    // A group that ends in the state it began with adds no level.
    record_change(before, calc);
  }
}

}  // namespace velmor
