// The trail file VELMOR.TRL: the trail's lines as text a person can read, and back.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/complex.h"

namespace velmor {

// Read at start and written at exit, the way every file of the calculator is. Text, one line
// each, each ended by LF (a CR before it is accepted, and the last LF may be missing):
//   VELMOR.TRL 1                 the format and its version
//   TEXT                         a line without a value, as the window shows it (a mode key,
//                                a failed operation, the "Run started" line a run begins with:
//                                it is one so that no change of format or version was needed)
//   TEXT<tab>RE                  a line with a value: its text, a tab, the value's exact text
//   TEXT<tab>RE IM               the same when the imaginary part is not +0
// TEXT holds no control character and is not empty; RE and IM each read back as the same
// double (inf, -inf, nan and -nan spelled so, -0 with its sign).

inline constexpr const char* TrailFileName = "VELMOR.TRL";
inline constexpr const char* TrailFileFirstLine = "VELMOR.TRL 1";
// Far longer than any line the trail makes (a test makes the longest); a longer one is damage.
inline constexpr std::size_t TrailFileLongestLine = 512;
// A thousand of the longest lines the reader takes fit, with room to spare.
inline constexpr std::size_t TrailFileReadLimit = std::size_t{1} << 20;
static_assert(TrailFileReadLimit > 1000 * (TrailFileLongestLine + 2) + 64);

struct TrailFileLine {
  std::string text;
  bool has_value = false;
  Complex value{0, 0};
};

// The whole text of the file; exact_text gives the text of a double that reads back as it.
std::string trail_file_text(const std::vector<TrailFileLine>& lines,
                            std::string (*exact_text)(double));

struct TrailFileReading {
  std::vector<TrailFileLine> lines;  // every whole line; none when the first line is wrong
  bool damaged = false;
  int damaged_line = 0;  // 1-based, of the first damaged line
  std::string problem;   // what is wrong there, then which lines were left out
};

// Reads the text of a file: a damaged line is left out, the others kept. Bounded work on any
// input.
TrailFileReading read_trail_file(std::string_view text);

}  // namespace velmor
