// Screen codes in the locale's character set: the typed command line the shell reads, and the
// text the front ends that print lines write.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Each screen code as its glyph in the character set of the locale's LC_CTYPE (UTF-8 under a
// UTF-8 locale). nullopt when a character has no encoding there.
std::optional<std::string> command_line_bytes(std::string_view screen_codes);
// The same for text shown to the user: a glyph the character set cannot hold shows as "?".
std::string locale_text(std::string_view screen_codes);

}  // namespace velmor
