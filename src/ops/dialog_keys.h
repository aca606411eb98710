// The operations of the command line key and the About box.
#pragma once
#include <string_view>

#include "ops/operation.h"

namespace velmor {

// The About box's text: the title and the credit line, short enough to show whole.
inline constexpr std::string_view AboutText = "Velmor 1.0 - RPN scientific calculator";

void run_command(Operation& op);
void show_about(Operation& op);

}  // namespace velmor
