// Screen codes to the locale's multibyte text, one glyph at a time.
#include "platform/command_line_text.h"

#include <climits>
#include <cwchar>

#include "platform/character_set.h"
#include "platform/cp437.h"

namespace velmor {

std::optional<std::string> command_line_bytes(std::string_view screen_codes) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const char c : screen_codes) {
    const auto code = static_cast<unsigned char>(c);
    // Printable ASCII is itself in every character set; every other code is the glyph the
    // screen shows for it.
    if (code >= 0x20 && code < 0x7F) {
      out += c;
      continue;
    }
    need_character_set();
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(Cp437ToUnicode[code]), &state);
    if (n == static_cast<std::size_t>(-1)) return std::nullopt;
    out.append(bytes, n);
  }
  return out;
}

std::string locale_text(std::string_view screen_codes) {
  if (std::optional<std::string> bytes = command_line_bytes(screen_codes)) return *bytes;
  std::string text;
  for (char c : screen_codes) text += command_line_bytes(std::string_view(&c, 1)).value_or("?");
  return text;
}

}  // namespace velmor
