// The typed command line (screen codes) in the character set the shell reads.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Each screen code as its glyph in the character set of the locale's LC_CTYPE (UTF-8 under a
// UTF-8 locale). nullopt when a character has no encoding there.
std::optional<std::string> command_line_bytes(std::string_view screen_codes);

}  // namespace velmor
