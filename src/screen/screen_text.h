// Writing text into one row of a bounded area, so no window or field spills past its edge.
#pragma once
#include <string_view>

#include "platform/text_screen.h"

namespace velmor {

// Writes text from (row, column) in the current attribute, every byte drawn as its glyph;
// characters that would land beyond last_column are dropped. The cursor does not move.
void write_clipped(TextScreen& screen, int row, int column, std::string_view text, int last_column);

}  // namespace velmor
