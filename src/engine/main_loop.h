// Start-up, the key loop with number entry, and shutdown.
#pragma once
#include <memory>
#include <string>

#include "state/calculator.h"

namespace velmor {

// Reads the settings, builds the state and draws the whole screen.
std::unique_ptr<Calculator> start_calculator(Platform& platform);
// One pass of the main loop for one key: entry editing or dispatch, then the X display.
void handle_key(Calculator& calc, KeyCode key);
// One input from read_input: a key as handle_key takes it, a click on the key map (run as its
// key), a paste (typed when it is a number) or a wheel turn (nothing). Returns the key run, or 0.
KeyCode handle_input(Calculator& calc, const InputEvent& input);
// Writes the settings; returns the reason when they could not be saved, else empty.
std::string shut_down(Calculator& calc);
// The whole run until Escape; returns the exit status. save_warning gets the reason the
// settings could not be written, if any.
int run_calculator(Platform& platform, std::string* save_warning = nullptr);

}  // namespace velmor
