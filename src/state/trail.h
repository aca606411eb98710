// The trail: a line for each number entered and each operation run, the newest 1000 kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/complex.h"
#include "state/error_codes.h"

namespace velmor {

inline constexpr std::size_t TrailLimit = 1000;
// A paste may be of any length; past this its line shows the value's own shortest text, so that
// every line the trail writes reads back from its file.
inline constexpr std::size_t TrailLongestPastedText = 40;
// The width the description of an operation takes on a line; the result column follows it.
inline constexpr std::size_t TrailWhatWidth = 15;

// One line of the trail. A line recorded in this run keeps its parts, and its text is made
// only when it is shown or saved; a line read from the file keeps the text it was saved with.
struct TrailEntry {
  // What was done: the number as typed, the operation's description, "Undo", "Program 3".
  std::string what;
  bool typed = false;              // a number entered: its text stands in the result column
  bool has_value = false;          // value is the X it left, which the window recalls
  ErrorCode error = NoError;       // a failed operation: its message stands in the result column
  std::uint8_t depth = 0;          // plays of keystroke programs it ran in, each indented one step
  std::uint8_t stack = 0;          // the stack current after it; named on the line when not X
  std::int16_t number_format = 1;  // the format and places its value is shown in
  std::int16_t places = 4;
  Complex value{0, 0};
  std::string text;  // the line as read from the file; empty for one recorded in this run
};

// The line as the window shows it and the file keeps it: indent, what was done, then its result
// (the value in the format of that moment, or the message), then the stack when it is not X.
std::string trail_line_text(const TrailEntry& entry);
// A value as a trail line shows it: the real part, and the imaginary part when it is not zero.
std::string trail_value_text(const Complex& value, int number_format, int places);

class Trail {
 public:
  Trail();
  // Appends a line (the oldest goes beyond TrailLimit) with the depth of the play now running.
  // Does nothing while recording is off.
  void add(const TrailEntry& entry);
  // The same for a line filled in place: a blank line at the play's depth, to be filled before
  // anything else is added. Keeps the room of the line it replaces, so a key allocates nothing.
  TrailEntry& add_blank();
  std::size_t size() const { return size_; }
  // Line i, 0 the oldest.
  const TrailEntry& operator[](std::size_t i) const;
  void clear();

  // A play of keystroke program n: its line "Program n", then every line until end_play indented
  // one step further under it.
  void begin_play(int program);
  void end_play();
  std::uint8_t depth() const { return depth_; }

  // A run of the calculator begins: its line (the date and time it began, no value) comes
  // before the first line the run adds, so a run that does nothing leaves no line.
  void begin_run(std::string line);

  // Off: nothing is added (the benchmark's run without the trail).
  bool recording = true;
  // The newest line is a typed number whose ending key is being dispatched now.
  bool number_ends_with_key = false;

 private:
  // The slot of the next line: a new one, or the oldest line's when full, its parts that every
  // line sets emptied.
  TrailEntry& next_slot();

  std::vector<TrailEntry> ring_;
  std::size_t head_ = 0;  // index of the oldest line in ring_
  std::size_t size_ = 0;
  std::uint8_t depth_ = 0;
  std::string run_line_;  // the run's line, until the run adds its first
};

}  // namespace velmor
