// Key mode's run: key strings read whole, run on empty stacks, X (or more) printed as text.
#pragma once
#include <string>
#include <vector>

#include "batch/batch_platform.h"

namespace velmor {

enum class KeyOutput { X, Stack, All };

// One key string and where it came from ("standard input", "-k 2"; empty when it is the only
// one), for the position of a word that names no key.
struct KeySource {
  std::string label;
  std::string text;
};

struct KeyRunResult {
  int status = 0;   // 0; 1 when the calculator showed a message; 2 when nothing ran
  std::string out;  // for standard output, in the locale's character set
  std::string err;  // for standard error: one line a message
};

// Reads every source before any key runs; runs the keys one after the other on empty stacks
// and registers with the settings read_file gives for VELMOR.INI; writes nothing. With
// print_trail the output ends with a line "Trail" and the run's trail, a line each, as the
// trail window shows it.
KeyRunResult run_keys(const std::vector<KeySource>& sources, KeyOutput output,
                      const FileReader& read_file, bool print_trail = false);

}  // namespace velmor
