// Snapshots of the calculator's changeable state and the undo/redo history over them.
#include "state/undo.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace velmor {

namespace {

// Values and runs of them are compared with memcmp: a padding byte would make equal values
// differ, so there must be none.
static_assert(sizeof(Complex) == 2 * sizeof(double), "Complex is its two doubles and nothing else");
static_assert(sizeof(CalculatorSnapshot::RegisterFile) == RegisterCount * sizeof(Complex),
              "the registers lie next to each other");

bool same_bits(const Complex& a, const Complex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The data pointer of an empty vector may be null, which memcmp must not be given even for length
// 0.
bool same_run(const Complex* a, const Complex* b, std::size_t n) {
  return n == 0 || std::memcmp(a, b, n * sizeof(Complex)) == 0;
}

// Shorter stretches in step with the old list are copied: a slice costs more than a few values.
constexpr std::size_t MinSharedRun = 4;
// More slices than this are merged, so repeated rotations cannot grow a list without bound.
constexpr std::size_t MaxSlices = 8;
// Slices shorter than this are the ones merged; longer ones stay shared.
constexpr std::size_t ShortSlice = 64;

// The stack's entries deep end first: from its last non-zero entry (at least its top) down to X.
std::vector<Complex> deep_first_of(const StackSet& live, int k) {
  // Non-zero entries above the top are kept too: with stack_max 9, top 2 and entry 5 the last
  // non-zero one, the list has 6 values, entry 5 first and X last.
  int last = live.stack_max();
  while (last > live.top_of(k) && same_bits(live.entry_of(k, last), ZeroValue)) --last;
  std::vector<Complex> out(static_cast<std::size_t>(last + 1));
  for (int i = 0; i <= last; ++i) out[static_cast<std::size_t>(last - i)] = live.entry_of(k, i);
  return out;
}

}  // namespace

std::shared_ptr<const SharedEntries> SharedEntries::make(const std::vector<Complex>& now,
                                                         const SharedEntries* like) {
  auto made = std::make_shared<SharedEntries>();
  if (like == nullptr) {
    made->append_copy(now.data(), now.size());
    return made;
  }
  // The old list is laid out flat so that matches are found by plain position; append turns a
  // position back into slices.
  const std::vector<Complex> old = like->deep_first();
  const std::size_t n = now.size();
  const std::size_t m = old.size();
  std::size_t copy_from = 0;  // start of the entries not yet taken
  std::size_t p = 0;
  while (p < n) {
    // The same entry, or its neighbour one place either way: a key moves a stack by one.
    std::size_t best_length = 0, best_q = 0;
    // Shift 0 is tried first and another wins only with a longer match, so a tie keeps the same
    // place. A push of v onto a full stack turns a b c d e into b c d e v: shift 1 matches four
    // values, which are shared, and only v is copied.
    for (const std::ptrdiff_t shift : {0, -1, 1}) {
      const std::ptrdiff_t q = static_cast<std::ptrdiff_t>(p) + shift;
      if (q < 0 || static_cast<std::size_t>(q) >= m) continue;
      const auto uq = static_cast<std::size_t>(q);
      std::size_t length = 0;
      while (p + length < n && uq + length < m && same_bits(now[p + length], old[uq + length]))
        ++length;
      if (length > best_length) {
        best_length = length;
        best_q = uq;
      }
    }
    // Too short to share: the entry stays in the stretch that began at copy_from and is copied
    // with it later.
    if (best_length < MinSharedRun) {
      ++p;
      continue;
    }
    // The copied stretch lies deeper than the match, so it has to go in first to keep the order.
    made->append_copy(now.data() + copy_from, p - copy_from);
    made->append(*like, best_q, best_length);
    p += best_length;
    copy_from = p;
  }
  made->append_copy(now.data() + copy_from, n - copy_from);
  made->coalesce();
  return made;
}

void SharedEntries::append_copy(const Complex* values, std::size_t count) {
  if (count == 0) return;
  slices_.push_back({std::make_shared<const std::vector<Complex>>(values, values + count), 0,
                     static_cast<std::uint32_t>(count)});
  size_ += count;
}

// first and count advance with each part taken, so a range may cross slices: from slices of 5 and
// 10 values, first 3 and count 6 take the last 2 of one and the first 4 of the next. The new
// slices hold the runs themselves, so they do not depend on from staying alive.
void SharedEntries::append(const SharedEntries& from, std::size_t first, std::size_t count) {
  std::size_t at = 0;  // position of the current slice of from
  for (const Slice& slice : from.slices_) {
    const std::size_t end = at + slice.length;
    if (count > 0 && first < end) {
      const std::size_t skip = first - at;
      const std::size_t take = std::min<std::size_t>(slice.length - skip, count);
      slices_.push_back({slice.run, static_cast<std::uint32_t>(slice.start + skip),
                         static_cast<std::uint32_t>(take)});
      size_ += take;
      first += take;
      count -= take;
    }
    at = end;
  }
}

// Neighbouring short slices are joined into one new run: a slice of 100 values followed by eight
// of 5 becomes two slices, the first still shared and the second a copy of 40 values.
void SharedEntries::coalesce() {
  if (slices_.size() <= MaxSlices) return;
  std::vector<Slice> merged;
  std::vector<Complex> pending;
  const auto flush = [&] {
    if (pending.empty()) return;
    merged.push_back({std::make_shared<const std::vector<Complex>>(pending), 0,
                      static_cast<std::uint32_t>(pending.size())});
    pending.clear();
  };
  for (const Slice& slice : slices_) {
    if (slice.length >= ShortSlice) {
      // The short values gathered so far lie deeper than this slice, so they are written out
      // before it.
      flush();
      merged.push_back(slice);
    } else {
      const Complex* values = slice.run->data() + slice.start;
      pending.insert(pending.end(), values, values + slice.length);
    }
  }
  flush();
  if (merged.size() > MaxSlices) {
    // Long slices between short ones: one run of everything.
    const std::vector<Complex> all = deep_first();
    // slices_ is replaced only after this, so deep_first() has still read the complete list.
    merged.assign(1, Slice{std::make_shared<const std::vector<Complex>>(all), 0,
                           static_cast<std::uint32_t>(all.size())});
  }
  slices_ = std::move(merged);
}

bool SharedEntries::equals(const Complex* deep_first_values, std::size_t n) const {
  // Equal sizes also keep the walk below inside the caller's n values.
  if (n != size_) return false;
  for (const Slice& slice : slices_) {
    if (!same_run(slice.run->data() + slice.start, deep_first_values, slice.length)) return false;
    deep_first_values += slice.length;
  }
  return true;
}

bool SharedEntries::equals(const SharedEntries& other) const {
  if (this == &other) return true;
  // Equal lists may be cut into slices at different places, so one side is laid out flat before
  // comparing.
  const std::vector<Complex> mine = deep_first();
  return other.equals(mine.data(), mine.size());
}

std::vector<Complex> SharedEntries::deep_first() const {
  std::vector<Complex> out;
  out.reserve(size_);
  for (const Slice& slice : slices_) {
    const Complex* values = slice.run->data() + slice.start;
    out.insert(out.end(), values, values + slice.length);
  }
  return out;
}

// out needs room for size() values. The slices begin at the deep end, so the index counts down: of
// three values the first goes to out[2] and the last, X, to out[0].
void SharedEntries::copy_from_x(Complex* out) const {
  std::size_t i = size_;
  for (const Slice& slice : slices_)
    for (std::uint32_t j = 0; j < slice.length; ++j) out[--i] = (*slice.run)[slice.start + j];
}

// A run is counted whole by the first list that meets it, even if that list uses only part of it.
std::size_t SharedEntries::count_bytes(std::set<const void*>& seen) const {
  std::size_t bytes = sizeof *this + slices_.capacity() * sizeof(Slice);
  for (const Slice& slice : slices_)
    if (seen.insert(slice.run.get()).second) bytes += slice.run->size() * sizeof(Complex);
  return bytes;
}

CalculatorSnapshot CalculatorSnapshot::take(const Calculator& calc,
                                            const CalculatorSnapshot* like) {
  CalculatorSnapshot s;
  const StackSet& live = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    // Entries above the last non-zero one are (0, 0) and need no room.
    const std::vector<Complex> now = deep_first_of(live, k);
    // An unchanged stack shares the whole list object, which lets same_as settle it by comparing
    // pointers.
    if (like != nullptr && like->stacks[k]->equals(now.data(), now.size())) {
      s.stacks[k] = like->stacks[k];
    } else {
      s.stacks[k] = Entries::make(now, like != nullptr ? like->stacks[k].get() : nullptr);
    }
    s.tops[k] = static_cast<std::int16_t>(live.top_of(k));
  }
  s.current_stack = live.current();
  if (like != nullptr &&
      std::memcmp(like->registers->data(), calc.registers.data(), sizeof(RegisterFile)) == 0) {
    s.registers = like->registers;
  } else {
    s.registers = std::make_shared<const RegisterFile>(calc.registers);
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
  for (int k = 0; k < StackCount; ++k) {
    const Entries& saved = *stacks[k];
    // entry and set_top work on the current stack, so each stack is made current in turn; the
    // saved choice is put back after the loop.
    live.set_current(k);
    // Entries beyond the saved list were zero when it was taken, so whatever has come there since
    // is cleared. The list must fit this calculator's stack_max, or the copy below would write
    // past the stack.
    for (int i = static_cast<int>(saved.size()); i <= live.stack_max(); ++i)
      live.entry(i) = ZeroValue;
    saved.copy_from_x(&live.entry(0));
    live.set_top(tops[k]);
  }
  live.set_current(current_stack);
  calc.registers = *registers;
  calc.last_x = last_x;
  calc.run.imaginary_mode = imaginary_mode;
  calc.settings.number_format = number_format;
  calc.settings.signif = signif;
  calc.settings.deg_mode = deg_mode;
}

bool CalculatorSnapshot::same_as(const CalculatorSnapshot& o) const {
  for (int k = 0; k < StackCount; ++k) {
    if (tops[k] != o.tops[k]) return false;
    if (stacks[k] != o.stacks[k] && !stacks[k]->equals(*o.stacks[k])) return false;
  }
  if (registers != o.registers &&
      std::memcmp(registers->data(), o.registers->data(), sizeof(RegisterFile)) != 0)
    return false;
  return current_stack == o.current_stack && imaginary_mode == o.imaginary_mode &&
         number_format == o.number_format && signif == o.signif && deg_mode == o.deg_mode;
}

CalculatorSnapshot UndoHistory::snapshot(const Calculator& calc) {
  // latest_ only offers parts to share. Their values are compared before they are taken over, so a
  // restore since the last snapshot does no harm.
  CalculatorSnapshot s = CalculatorSnapshot::take(calc, latest_ ? &*latest_ : nullptr);
  latest_ = s;
  return s;
}

// Walks the undo and redo levels only; latest_ and the states kept for an open number or group are
// not counted.
std::size_t UndoHistory::stored_bytes() const {
  std::set<const void*> seen;
  std::size_t bytes = 0;
  const auto count = [&](const CalculatorSnapshot& snapshot) {
    for (const auto& entries : snapshot.stacks)
      if (seen.insert(entries.get()).second) bytes += entries->count_bytes(seen);
    if (seen.insert(snapshot.registers.get()).second) bytes += sizeof(*snapshot.registers);
    bytes += sizeof snapshot;
  };
  for (const auto& s : undo_) count(s);
  for (const auto& s : redo_) count(s);
  return bytes;
}

void UndoHistory::record(CalculatorSnapshot before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > UndoLevels) {
    undo_.pop_front();
    // Removing the oldest level shifts the others down by one, and the floor must follow: with 100
    // levels below the group, its first level makes 101, the floor goes from 100 to 99, and index
    // 99 is that new level.
    if (group_floor_ > 0) --group_floor_;
  }
  redo_.clear();
  if (in_group()) group_touched_redo_ = true;
}

void UndoHistory::record_change(const CalculatorSnapshot& before, const Calculator& calc) {
  if (!snapshot(calc).same_as(before)) record(before);
}

bool UndoHistory::undo(Calculator& calc) {
  if (undo_.empty()) return false;
  // Saved before the restore overwrites it, so that redo can come back to it.
  redo_.push_back(snapshot(calc));
  undo_.back().restore(calc);
  undo_.pop_back();
  if (in_group()) {
    // An undo inside a group can go back past its start. With floor 5 and 4 levels left the floor
    // becomes 4, so the erase in end_group still begins within the list.
    group_floor_ = std::min(group_floor_, undo_.size());
    group_touched_redo_ = true;
  }
  return true;
}

bool UndoHistory::redo(Calculator& calc) {
  if (redo_.empty()) return false;
  // Pushed directly and not through record(), which would clear the levels still to be redone.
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
  // Moving the value out leaves the optional engaged; without the reset number_begun() would stay
  // true.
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
  // Inner groups only raise the depth, so the state and floor of the outermost one stay in place.
  if (group_depth_++ > 0) return;
  before_group_ = snapshot(calc);
  group_floor_ = undo_.size();
  group_touched_redo_ = false;
}

void UndoHistory::end_group(const Calculator& calc) {
  // An end without a group is ignored, and the depth never goes below zero.
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  // With floor 3 and 7 levels the last 4 go; the single level recorded below stands for them.
  undo_.erase(undo_.begin() + static_cast<std::ptrdiff_t>(group_floor_), undo_.end());
  CalculatorSnapshot before = std::move(*before_group_);
  before_group_.reset();
  // record_change clears redo_ only when the state differs. Keys in the group may have led back to
  // the starting state, and the redo levels must go then too.
  if (group_touched_redo_) redo_.clear();
  if (before_number_ && number_in_group_) {
    // The number the group left being typed commits or abandons the group with it.
    before_number_ = std::move(before);
    number_in_group_ = false;
  } else {
    record_change(before, calc);
  }
}

}  // namespace velmor
