// Reading input in the main loop with the clock running, and whole-second waits.
#pragma once
#include <optional>

#include "platform/input_event.h"

namespace velmor {

struct Calculator;

// Waits for an input; while it waits, redraws the clock at each new second (when no dialog is
// open and the clock is wanted). nullopt once the platform says no input will come any more.
std::optional<InputEvent> read_input(Calculator& calc);
// Returns after n whole seconds of the clock; keys typed meanwhile stay queued.
void wait_seconds(Calculator& calc, int n);
// The clock line as it stands now.
void draw_clock(Calculator& calc);

}  // namespace velmor
