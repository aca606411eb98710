// The line front end's device: the user's terminal in raw mode, read through the key decoder
// (or a line at a time in the key language), with nothing of the full screen.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace velmor {

struct LineTerminalOptions {
  // Keys come a line at a time, written in the key language (a terminal that edits and echoes
  // the line itself, as Emacs' shell buffer does).
  bool line_at_a_time = false;
};

// True when TERM names a terminal description that has no way to place the cursor (dumb):
// the full screen cannot be shown there; the description stays loaded for open_line_terminal.
// False for an unset or unknown TERM.
bool cannot_place_cursor();

// Takes the terminal on standard input and output: raw mode and the input-safety modes of
// TERM's description (bracketed paste, the Alt mode), given back exactly as found by
// release_terminal(), the destructor and every abnormal exit it can catch. Input that is no
// terminal (a file, a pipe) is read as typed and no mode is set. Returns nullptr and sets
// *error when the terminal's modes cannot be read.
std::unique_ptr<Platform> open_line_terminal(const LineTerminalOptions& options,
                                             std::string* error);

}  // namespace velmor
