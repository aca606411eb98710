// The real platform: the user's terminal through ncursesw output and raw byte input.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace velmor {

// Takes over the terminal (raw mode, alternate screen, hidden cursor). The destructor, and
// every abnormal exit path it can catch, gives the terminal back exactly as it was found.
// Returns nullptr and sets *error when standard input or output is not a terminal or the
// terminal cannot be set up.
std::unique_ptr<Platform> open_terminal_platform(std::string* error);

}  // namespace velmor
