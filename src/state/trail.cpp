// The trail's lines in a ring of TrailLimit, and the text each line shows.
#include "state/trail.h"

#include "numtext/format_number.h"

namespace velmor {

namespace {

constexpr std::size_t IndentWidth = 2;  // per play of a keystroke program
constexpr char StackLetters[] = "XYZW";

void trim_right(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::string trail_value_text(const Complex& value, int number_format, int places) {
  std::string text = format_number(value.re, places, number_format);
  if (value.im != 0.0) {  // a NaN part counts: it is not zero
    const std::string im = format_number(value.im, places, number_format);
    if (im.front() != '-') text += '+';
    text += im;
    text += 'i';
  }
  return text;
}

std::string trail_line_text(const TrailEntry& entry) {
  if (!entry.text.empty()) return entry.text;
  std::string line(IndentWidth * entry.depth, ' ');
  std::string result;
  if (entry.typed) {
    result = entry.what;
  } else {
    line += entry.what;
    trim_right(line);
    if (entry.error != NoError)
      result = error_message(entry.error);
    else if (entry.has_value)
      result = trail_value_text(entry.value, entry.number_format, entry.places);
  }
  trim_right(result);
  // sizeof counts the terminating null, so the bound is 4: stacks 1 to 3 give Y, Z and W, and a
  // larger number adds nothing.
  if (entry.stack != 0 && entry.stack < sizeof StackLetters - 1) {
    if (!result.empty()) result += "  ";
    result += "stack ";
    result += StackLetters[entry.stack];
  }
  if (!result.empty()) {
    // At depth 2 the column is 2 * 2 + 15 = 19: a shorter line is padded to it, a longer one is
    // kept whole.
    const std::size_t column = IndentWidth * entry.depth + TrailWhatWidth;
    if (line.size() < column) line.resize(column, ' ');
    line += ' ';
    line += result;
  }
  return line;
}

// The ring grows as lines come: a short run of keys does not pay for a thousand lines.
Trail::Trail() = default;

void Trail::add(const TrailEntry& entry) {
  if (!recording) return;
  TrailEntry& slot = add_blank();
  const std::uint8_t depth = slot.depth;
  slot = entry;
  // Copying entry overwrote the depth that add_blank gave the slot, so it is put back.
  slot.depth = depth;
}

TrailEntry& Trail::add_blank() {
  if (!run_line_.empty()) {
    // Made whole: a reused slot's stack and value must not show on it.
    TrailEntry& run = next_slot();
    run = TrailEntry{};
    run.what.swap(run_line_);
  }
  TrailEntry& slot = next_slot();
  slot.depth = depth_;
  return slot;
}

TrailEntry& Trail::next_slot() {
  TrailEntry* slot = nullptr;
  if (ring_.size() < TrailLimit) {
    slot = &ring_.emplace_back();
    ++size_;
  } else {
    // Full: the oldest line's slot takes the new one.
    slot = &ring_[head_];
    head_ = (head_ + 1) % TrailLimit;
    slot->what.clear();
    slot->text.clear();
    slot->typed = false;
    slot->has_value = false;
    slot->error = NoError;
  }
  return *slot;
}

const TrailEntry& Trail::operator[](std::size_t i) const {
  // At least one line must be held, since an empty ring would make the divisor zero.
  return ring_[(head_ + i) % ring_.size()];
}

// The play depth stays, so lines added later in a running play keep their indent.
void Trail::clear() {
  ring_.clear();
  head_ = 0;
  size_ = 0;
}

void Trail::begin_play(int program) {
  TrailEntry line;
  line.what = "Program " + std::to_string(program);
  // Added before the depth rises, so this line stands at the caller's indent.
  add(line);
  if (depth_ < UINT8_MAX) ++depth_;
}

void Trail::begin_run(std::string line) { run_line_ = std::move(line); }

void Trail::end_play() {
  if (depth_ > 0) --depth_;
}

}  // namespace velmor
