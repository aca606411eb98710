// Start-up, the key loop with number entry, and shutdown.
#pragma once
#include <memory>
#include <string>

#include "core/calculator.h"

namespace velmor {

// Reads the settings, builds the state and draws the whole screen.
std::unique_ptr<Calculator> start_calculator(Platform& platform);
// One pass of the main loop for one key: entry editing or dispatch, then the X display.
void handle_key(Calculator& calc, KeyCode key);
// Writes the settings; returns the reason when they could not be saved, else empty.
std::string shut_down(Calculator& calc);
// The whole run until Escape; returns the exit status. save_warning gets the reason the
// settings could not be written, if any.
int run_calculator(Platform& platform, std::string* save_warning = nullptr);

}  // namespace velmor
