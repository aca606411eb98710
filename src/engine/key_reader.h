// Reading keys in the main loop with the clock running, and whole-second waits.
#pragma once
#include "platform/key_code.h"

namespace velmor {

struct Calculator;

// Waits for a key; while it waits, redraws the clock at each new second (when no dialog is
// open and the clock is wanted).
KeyCode read_key(Calculator& calc);
// Returns after n whole seconds of the clock; keys typed meanwhile stay queued.
void wait_seconds(Calculator& calc, int n);
// The clock line as it stands now.
void draw_clock(Calculator& calc);

}  // namespace velmor
