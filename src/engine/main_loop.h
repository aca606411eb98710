// Start-up, the key loop with number entry, and shutdown.
#pragma once
#include <memory>
#include <string>

#include <string_view>
#include <vector>

#include "engine/calculator_files.h"
#include "state/calculator.h"

namespace velmor {

struct StartOptions {
  // Empty stacks and registers as on a first run: VELMOR.STK is not read, but kept as
  // VELMOR.STK.old before the run writes its own.
  bool fresh = false;
};

// What a run tells the user once the terminal is back, one notice per file of the calculator.
struct RunNotices {
  std::vector<FileNotice> files;
  // The notice of the named file; an empty one when there is none.
  const FileNotice& of(std::string_view name) const;
};

// Reads the settings and the stacks, builds the state and draws the whole screen.
std::unique_ptr<Calculator> start_calculator(Platform& platform, const StartOptions& options = {});
// One pass of the main loop for one key: entry editing, dispatch or a control function as the
// key's row says, then the X display.
void handle_key(Calculator& calc, KeyCode key);
// One input from read_input: a key as handle_key takes it, a click on the key map (run as its
// key), a paste (typed when it is a number) or a wheel turn (nothing). Returns the key run, or 0.
KeyCode handle_input(Calculator& calc, const InputEvent& input);
// Stores a number being typed into X as the next key would, without running an operation;
// nothing when no number is being typed.
void finish_typed_number(Calculator& calc);
// The main loop: one input at a time until Escape (true) or until the platform says no input
// will come any more (false). Every front end runs its calculator through it.
bool run_main_loop(Calculator& calc);
// Writes every file; says what could not be saved and what start-up found damaged.
RunNotices shut_down(Calculator& calc);
// The whole run until Escape; returns the exit status. notices gets what to tell the user.
int run_calculator(Platform& platform, RunNotices* notices = nullptr,
                   const StartOptions& options = {});

}  // namespace velmor
