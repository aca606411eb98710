// The operations of the dialog keys: the command line, the About box and the number format menu.
#pragma once
#include "core/operation.h"

namespace velmor {

void run_command(Operation& op);
void show_about(Operation& op);
void choose_number_format(Operation& op);

}  // namespace velmor
