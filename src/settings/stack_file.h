// The stacks file VELMOR.STK: the four stacks, registers, last x and modes as text, and back.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/complex.h"
#include "state/registers.h"
#include "state/stack_set.h"

namespace velmor {

// Read at start after VELMOR.INI (so stack_max is known), and written at exit, the way every
// file of the calculator is. The file is text, one line each, each line ended by LF (a CR
// before it is accepted):
//   VELMOR.STK 1                 the format and its version
//   current C                    the current stack, 0 to 3
//   imaginary M                  0 real mode, 1 imaginary mode
//   last_x RE IM                 last x
//   stack K top T                for K = 0 to 3 in turn, T from 0 to 1022; then T + 1 lines:
//   entry I RE IM                  for I = 0 (X) to T
//   register NN RE IM            for NN = 00 to 99
// Words are separated by blanks or tabs. RE and IM are each the shortest decimal text that
// reads back as the same double; inf, -inf, nan and -nan are spelled so, -0 keeps its sign.
// Nothing may follow the last register.

inline constexpr const char* StackFileName = "VELMOR.STK";
inline constexpr const char* StackFileFirstLine = "VELMOR.STK 1";
// The longest file the writer makes is about 260 KB; a larger one is damaged anyway.
inline constexpr std::size_t StackFileReadLimit = std::size_t{1} << 20;

// What the file keeps; the start values are those of a first run.
struct StackFileContents {
  StackFileContents();

  // Entries 0 (X) to top of each stack; never empty: a stack with only X has one entry.
  std::array<std::vector<Complex>, StackCount> stacks;
  int current_stack = 0;
  Registers registers;  // all (0, 0)
  Complex last_x;       // NaN
  bool imaginary_mode = false;
};

struct StackFileReading {
  StackFileContents contents;  // what was read exactly, up to the first damage
  bool damaged = false;
  int damaged_line = 0;  // 1-based line of the first damage, 0 when not damaged
  std::string problem;   // what is wrong there, for the message; empty when not damaged
};

// The four stacks with their tops and the current stack, as a StackSet holds them.
StackFileContents stack_file_contents(const StackSet& stacks, const Registers& registers,
                                      const Complex& last_x, bool imaginary_mode);
// Puts the stacks, their tops and the current stack into a StackSet whose entries are (0, 0);
// entries past its stack_max are left out.
void restore_stacks(const StackFileContents& contents, StackSet& stacks);

// The whole text of the file.
std::string stack_file_text(const StackFileContents& contents);
// Reads the text of a file; entries above stack_max are dropped. Bounded work on any input.
StackFileReading read_stack_file(std::string_view text, int stack_max);

}  // namespace velmor
