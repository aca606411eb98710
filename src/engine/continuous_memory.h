// The stacks kept between runs: VELMOR.STK read into a new calculator, and written at exit.
#pragma once
#include <string>

#include "state/calculator.h"

namespace velmor {

// Reads VELMOR.STK from the current directory into the stacks, their tops, the current stack,
// the registers, last x and imaginary mode of a calculator whose stacks are all (0, 0); entries
// above stack_max are left out. A damaged file is renamed to VELMOR.STK.bad and what was read
// before the damage is kept; calc.stack_file says so for the exit. Draws nothing. Returns true
// when a file was read (whole or in part), false when there is none to read.
bool load_stack_file(Calculator& calc);

// For a start with --fresh: the VELMOR.STK there is renamed to VELMOR.STK.old (replacing an
// older one), so the run's file at exit replaces nothing; calc.stack_file says so for the exit.
// One that cannot be renamed is not written over at exit. Nothing there: nothing is said.
void keep_old_stack_file(Calculator& calc);

// Writes VELMOR.STK whole; empty on success, else the reason it was not written.
std::string save_stack_file(const Calculator& calc);

}  // namespace velmor
