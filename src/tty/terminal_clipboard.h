// Text for the terminal's clipboard: screen codes to UTF-8, and the base64 the terminal expects.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// Screen codes (CP437) as UTF-8; control codes are left out.
std::string utf8_of_screen_text(std::string_view cp437);
// Standard base64 with padding.
std::string base64(std::string_view bytes);

}  // namespace velmor
