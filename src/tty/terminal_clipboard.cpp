// Clipboard text encoding: CP437 screen codes through UTF-8 into base64.
#include "tty/terminal_clipboard.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace velmor {

// Turns CP437 screen codes into UTF-8 and raw bytes into padded base64; the two functions share no
// state, and each builds its result front to back.
std::string utf8_of_screen_text(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) continue;
    // Below 0x80 the code is its own code point; from there up the table is indexed by the whole
    // code.
    append_utf8(out, code < 0x80 ? char32_t{code} : Cp437ToUnicode[code]);
  }
  return out;
}

std::string base64(std::string_view bytes) {
  static constexpr char Alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from spreading its sign over its neighbours. "Man"
    // packs to 0x4D616E, whose groups 19, 22, 5, 46 give "TWFu".
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
    out += Alphabet[v & 63];
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned v =
        static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace velmor
