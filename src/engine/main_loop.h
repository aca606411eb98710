// Start-up, the key loop with number entry, and shutdown.
#pragma once
#include <memory>
#include <string>

#include "state/calculator.h"

namespace velmor {

struct StartOptions {
  bool fresh = false;  // empty stacks and registers as on a first run; VELMOR.STK is not read
};

// What a run tells the user once the terminal is back: each empty, or the matter of one line.
struct RunNotices {
  std::string stacks_damaged;      // how VELMOR.STK was damaged, and where it was kept
  std::string settings_not_saved;  // why VELMOR.INI was not written
  std::string stacks_not_saved;    // why VELMOR.STK was not written
};

// Reads the settings and the stacks, builds the state and draws the whole screen.
std::unique_ptr<Calculator> start_calculator(Platform& platform, const StartOptions& options = {});
// One pass of the main loop for one key: entry editing or dispatch, then the X display.
void handle_key(Calculator& calc, KeyCode key);
// One input from read_input: a key as handle_key takes it, a click on the key map (run as its
// key), a paste (typed when it is a number) or a wheel turn (nothing). Returns the key run, or 0.
KeyCode handle_input(Calculator& calc, const InputEvent& input);
// Stores a number being typed into X as the next key would, without running an operation;
// nothing when no number is being typed.
void finish_typed_number(Calculator& calc);
// Writes the settings, then the stacks; says what could not be saved and what start-up found.
RunNotices shut_down(Calculator& calc);
// The whole run until Escape; returns the exit status. notices gets what to tell the user.
int run_calculator(Platform& platform, RunNotices* notices = nullptr,
                   const StartOptions& options = {});

}  // namespace velmor
