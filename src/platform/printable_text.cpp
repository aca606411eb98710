// Escaping of outside text before it is printed, so that none of its bytes acts on the terminal.
#include "platform/printable_text.h"

#include <algorithm>

#include "platform/character_set.h"
#include "platform/utf8.h"

namespace velmor {

namespace {

void append_hex(std::string& out, unsigned char byte) {
  static constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[byte >> 4];
  out += Digits[byte & 15];
}

}  // namespace

std::string printable_text(std::string_view text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte == 0x1B) {
      out += "\\e";
    } else if (byte < 0x20 || byte == 0x7F) {
      append_hex(out, byte);
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (!utf8) {
      if (byte < 0xA0) {
        append_hex(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
    } else {
      char32_t code_point = 0;
      const std::size_t length = read_utf8(text, i, &code_point);
      if (length == 0) {
        append_hex(out, byte);
      } else {
        // U+0080 to U+009F are the C1 controls, which a UTF-8 terminal may obey.
        const bool control = code_point <= 0x9F;
        for (std::size_t k = 0; k < length; ++k) {
          if (control) {
            append_hex(out, static_cast<unsigned char>(text[i + k]));
          } else {
            out += text[i + k];
          }
        }
        i += length;
        continue;
      }
    }
    ++i;
  }
  return out;
}

std::string printable_text(std::string_view text) {
  // Below 0x80 every byte is escaped or kept alike in any character set.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return printable_text(text, !ascii && character_set_is_utf8());
}

}  // namespace velmor
