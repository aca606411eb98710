// The terminal modes and settings that keep input safe to read, for every front end on a real
// terminal.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// The switches for the terminal description curses has set up, TERM's name given: bracketed
// pastes (its BE and BD strings, else xterm's, asked of every terminal but those known to lack
// them) and Alt and Meta keys sent as Escape and the key (the terminal's own settings saved first
// and put back after). Blocks on nothing.
struct InputModes {
  std::string on;
  std::string off;
};
InputModes input_safety_modes(std::string_view term);

}  // namespace velmor
