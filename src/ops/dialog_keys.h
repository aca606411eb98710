// The operations of the dialog keys: the command line, the About box and the number format menu.
#pragma once
#include <string_view>

#include "ops/operation.h"

namespace velmor {

// The About box's text: the title and the credit line, short enough to show whole.
inline constexpr std::string_view AboutText = "Velmor 1.0 - RPN scientific calculator";

void run_command(Operation& op);
void show_about(Operation& op);
void choose_number_format(Operation& op);

}  // namespace velmor
