// The title bar's mark of a keystroke program being recorded ("REC 3") or asked for.
#pragma once
#include <string_view>

#include "screen/screen_view.h"

namespace velmor {

// Writes the text with a blank each side in the top border of the key map's frame, or the
// border itself when the text is empty. At most 8 characters.
void draw_program_mark(const ScreenView& view, std::string_view text);

}  // namespace velmor
