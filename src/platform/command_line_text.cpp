// Screen codes to the locale's multibyte text, one glyph at a time.
#include "platform/command_line_text.h"

#include <climits>
#include <cwchar>

#include "platform/cp437.h"

namespace velmor {

std::optional<std::string> command_line_bytes(std::string_view screen_codes) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const char c : screen_codes) {
    const auto code = static_cast<unsigned char>(c);
    // Printable ASCII is itself; every other code is the glyph the screen shows for it.
    const char32_t glyph = code >= 0x20 && code < 0x7F ? char32_t{code} : Cp437ToUnicode[code];
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
    if (n == static_cast<std::size_t>(-1)) return std::nullopt;
    out.append(bytes, n);
  }
  return out;
}

}  // namespace velmor
