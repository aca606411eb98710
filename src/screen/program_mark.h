// The title bar's mark of a keystroke program being recorded ("REC 3") or asked for.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace velmor {

// Writes the text with a blank each side in the top border of the key map's frame, or the
// border itself when the text is empty. At most 8 characters.
void draw_program_mark(TextScreen& screen, std::uint8_t attrib, std::string_view text);

}  // namespace velmor
