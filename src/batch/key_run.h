// Key mode's run: key strings read whole, run on empty stacks, X (or more) printed as text.
#pragma once
#include <string>
#include <vector>

#include "batch/batch_platform.h"

namespace velmor {

enum class KeyOutput { X, Stack, All };

// Lines of keys read as the run needs them (standard input), as a shell reads a script.
class KeyLines {
 public:
  enum class Read { Line, End, TooLong, Failed };
  virtual ~KeyLines() = default;
  // Blocks for the next line and puts it, without its end, into line: Line; End when the input
  // is over (and at every call after); TooLong for a line of more than KeyLineLimit bytes;
  // Failed when the input could not be read.
  virtual Read next(std::string& line) = 0;
  // Why, after Failed.
  virtual std::string failure() const = 0;
};

inline constexpr std::size_t KeyLineLimit = std::size_t{64} << 10;

// One key string and where it came from ("standard input", "-k 2"; empty when it is the only
// one), for the position of a word that names no key. With lines, its keys are those lines,
// read, checked and run one at a time; text is then not used. Lines outlive the run.
struct KeySource {
  std::string label;
  std::string text;
  KeyLines* lines = nullptr;
};

struct KeyRunResult {
  int status = 0;   // 0; 1 when the calculator showed a message; 2 when not all keys ran
  std::string out;  // for standard output, in the locale's character set
  std::string err;  // for standard error: one line a message
};

// Reads every source of text before any key runs, and those of lines one line at a time as the
// keys before have run (a line that cannot be read or holds a word that names no key ends the
// run there with status 2, what ran before said); runs the keys one after the other on empty stacks
// (running out of memory is said, with status 2)
// and registers with the settings read_file gives for VELMOR.INI; writes nothing. With
// print_trail the output ends with a line "Trail" and the run's trail, a line each, as the
// trail window shows it.
KeyRunResult run_keys(const std::vector<KeySource>& sources, KeyOutput output,
                      const FileReader& read_file, bool print_trail = false);

}  // namespace velmor
