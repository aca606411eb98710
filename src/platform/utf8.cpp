// UTF-8 reading and writing.
#include "platform/utf8.h"

namespace velmor {

// Turns UTF-8 bytes into code points and back. The reader takes the length from the lead byte,
// gathers six bits from each byte after it and then refuses values that length may not carry; the
// writer picks the length from the size of the code point and checks nothing.
std::size_t utf8_length_of_lead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::size_t read_utf8(std::string_view text, std::size_t at, char32_t* code_point) {
  if (at >= text.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = utf8_length_of_lead(lead);
  // Tested before any following byte is read, so the loop below stays inside the text.
  if (length == 0 || at + length > text.size()) return 0;
  if (length == 1) {
    *code_point = lead;
    return 1;
  }
  static constexpr char32_t Lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The mask drops the length bits: 0x7F >> 3 is 0x0F, so E2 82 AC starts as 2, becomes 0x82, then
  // 0x20AC.
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(at + i) & 0x3Fu);
  }
  // E0 80 80 has the right shape but gives 0, below the 0x800 that three bytes need.
  if (value < Lowest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code_point = value;
  return length;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace velmor
