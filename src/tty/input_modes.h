// The terminal modes and settings that keep input safe to read, for every front end on a real
// terminal.
#pragma once
#include <string>

namespace velmor {

// The switches for the terminal description curses has set up: bracketed pastes (its BE and
// BD strings) and Alt and Meta keys sent as Escape and the key (the terminal's own settings
// saved first and put back after). Empty where the description has neither. Blocks on nothing.
struct InputModes {
  std::string on;
  std::string off;
};
InputModes input_safety_modes();

// The curses convention: ESCDELAY, in milliseconds, is how long a lone Escape waits to be told
// from the start of a key's sequence (a slow link needs more than the default); the decoder's
// default when it is unset or no count.
int escape_delay_ms();

}  // namespace velmor
