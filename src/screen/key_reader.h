// Reading keys with the clock running, the test for a waiting key, and whole-second waits.
#pragma once
#include "platform/key_code.h"

namespace velmor {

struct Calculator;

// Waits for a key; while it waits, redraws the clock at each new second (when no dialog is
// open and the clock is wanted).
KeyCode read_key(Calculator& calc);
bool key_waiting(Calculator& calc);
// Returns after n whole seconds of the clock; keys typed meanwhile stay queued.
void wait_seconds(Calculator& calc, int n);
void draw_clock(Calculator& calc);

}  // namespace velmor
