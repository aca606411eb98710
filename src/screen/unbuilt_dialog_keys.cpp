// Not built yet: removed when these operations land.
#include "screen/dialog_keys.h"

namespace velmor {

void run_command(Operation&) {}
void show_about(Operation&) {}
void choose_number_format(Operation&) {}

}  // namespace velmor
