// Running one command line through the system shell and waiting for it, as a shell's job.
#pragma once
#include <functional>
#include <string>

namespace velmor {

// The terminal a command is run on, and what to do around a stop of the command.
struct CommandTerminal {
  int fd = -1;  // the controlling terminal, or -1 for none
  // The command was stopped: give the terminal back fully, the program stops itself next.
  std::function<void()> on_stop;
  // The program went on after that stop: take the screen again before the command goes on.
  std::function<void()> on_continue;
};

// Runs "shell -c line" and waits. With a terminal on which this program is in the
// foreground, the command runs as its own foreground process group: Ctrl-C and Ctrl-Z reach
// it alone; when it stops, this program stops too and, once continued, continues it with the
// terminal modes it had. The exit status (128 + signal when the command was killed), or -1
// when the shell could not be started. Interrupt and quit signals are ignored by this program
// meanwhile; the command gets the dispositions the program was started with.
int run_command_line(const char* shell_path, const std::string& line,
                     const CommandTerminal& terminal = {});

}  // namespace velmor
