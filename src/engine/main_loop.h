// Start-up, the key loop with number entry, and shutdown.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "screen/help_window.h"
#include "state/calculator.h"

namespace velmor {

struct StartOptions {
  // Empty stacks and registers as on a first run; VELMOR.STK is not read but kept as
  // VELMOR.STK.old.
  bool fresh = false;
};

// What a run tells the user once the terminal is back: each empty, or the matter of one line.
struct RunNotices {
  std::string stacks_damaged;      // how VELMOR.STK was damaged, and where it was kept
  std::string stacks_kept_old;     // where --fresh kept the VELMOR.STK it replaced, or why not
  std::string settings_not_saved;  // why VELMOR.INI was not written
  std::string stacks_not_saved;    // why VELMOR.STK was not written
};

// Reads the settings and the stacks, builds the state and draws the whole screen.
std::unique_ptr<Calculator> start_calculator(Platform& platform, const StartOptions& options = {});
// The keys the main loop takes before the operation table, as the help window lists them.
std::span<const HelpKey> unlabelled_keys_for_help();
// One pass of the main loop for one key: entry editing or dispatch, then the X display.
void handle_key(Calculator& calc, KeyCode key);
// One input from read_input: a key as handle_key takes it, a click on the key map (run as its
// key), a paste (typed when it is a number) or a wheel turn (nothing). Returns the key run, or 0.
KeyCode handle_input(Calculator& calc, const InputEvent& input);
// Writes the settings, then the stacks; says what could not be saved and what start-up found.
RunNotices shut_down(Calculator& calc);
// The whole run until Escape; returns the exit status. notices gets what to tell the user.
int run_calculator(Platform& platform, RunNotices* notices = nullptr,
                   const StartOptions& options = {});

}  // namespace velmor
