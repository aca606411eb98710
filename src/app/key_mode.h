// velmor -k: the options of key mode, and its run from the command line.
#pragma once
#include <string>
#include <vector>

#include "batch/key_run.h"

namespace velmor {

struct KeyModeOptions {
  std::vector<std::string> keys;  // each -k's argument in order; "-" stands for standard input
  KeyOutput output = KeyOutput::X;
  bool trail = false;         // --trail: the run's trail after X
  bool output_asked = false;  // --stack, --all or --trail was given
};

// Takes argv[i] when it is an option of key mode (-k KEYS, --keys KEYS, --keys=KEYS, --stack,
// --all, --trail), with the argument after it, leaving i on the last word taken; false for any
// other word. error is set when the option's argument is missing.
bool take_key_option(int argc, char** argv, int& i, KeyModeOptions& options, std::string& error);

// Reads the keys (standard input for "-"), runs them without a terminal and prints what they
// leave; messages go to standard error. output_closed: standard output was closed at start (it
// is /dev/null now), so what is printed is lost. Returns the exit status.
int run_key_mode(const KeyModeOptions& options, bool output_closed);

}  // namespace velmor
