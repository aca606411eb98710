// Text from outside (an argument, an environment value, a file name) made safe to print.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// The text with every byte that a terminal could act on written out instead: ESC as "\e",
// the other C0 controls, DEL and the C1 controls as "\xNN" (lower-case hex), and a backslash
// as "\\" so that the escapes read back unambiguously. Under a UTF-8 character set well-formed
// characters pass (bar U+0080 to U+009F, the C1 controls, whose bytes are escaped) and bytes
// that are not part of a well-formed character are escaped; under an 8-bit set bytes 0x80 to
// 0x9F are escaped and 0xA0 to 0xFF pass.
std::string printable_text(std::string_view text, bool utf8);

// The same under the character set of the current LC_CTYPE locale.
std::string printable_text(std::string_view text);

}  // namespace velmor
