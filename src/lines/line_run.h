// Line mode's run: the calculator on a LinePlatform, from its first line to the files saved.
#pragma once
#include <string>

#include "engine/main_loop.h"
#include "lines/line_platform.h"

namespace velmor {

// "Velmor 1.0, line mode (TERM=dumb); F1 help, Esc quits": the first line, saying why.
std::string first_line(const std::string& version, const std::string& why);

// Says first, then runs the calculator on the device through run_main_loop until Escape (or
// the end of input), gives the terminal back and writes the files; returns the exit status.
// notices gets what the files' readers and writers have to tell.
int run_lines(Platform& device, const LineWriter& write, const LineOptions& options,
              const std::string& first, RunNotices* notices, const StartOptions& start = {});

}  // namespace velmor
