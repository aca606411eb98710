// Which key a click on the main screen runs: derived from the key map's own table.
#pragma once
#include "platform/key_code.h"

namespace velmor {

// The key code of the label under (row, column), or 0 where a click does nothing.
KeyCode key_at(int row, int column);

}  // namespace velmor
