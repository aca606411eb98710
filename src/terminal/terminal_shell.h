// Running one command line through the system shell and waiting for it.
#pragma once
#include <string>

namespace velmor {

// Runs "shell -c line" with the terminal as it is and waits. The exit status (128 + signal
// when the command was killed), or -1 when the shell could not be started. Interrupt and quit
// signals are ignored by the calculator meanwhile; the command gets them as usual.
int run_command_line(const char* shell_path, const std::string& line);

}  // namespace velmor
