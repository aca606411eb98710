// Escaping of outside text before it is printed, so that none of its bytes acts on the terminal.
#include "terminal/printable_text.h"

#include <langinfo.h>

#include <cstring>

namespace velmor {

namespace {

// The length of the well-formed UTF-8 character at text[at], or 0 when it is not one (a stray
// continuation byte, a cut or overlong sequence, a surrogate, a value beyond U+10FFFF).
std::size_t utf8_length(std::string_view text, std::size_t at, char32_t* code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(at + i) & 0x3Fu);
  }
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code_point = value;
  return length;
}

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
      const std::size_t length = utf8_length(text, i, &code_point);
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
  return printable_text(text, std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
}

}  // namespace velmor
