// The input-safety modes of the terminal description: bracketed paste and the Alt mode.
#include "tty/input_modes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>

#include "keys/key_decoder.h"
#include "keys/terminfo_strings.h"

namespace velmor {

InputModes input_safety_modes() {
  InputModes modes;
  modes.on = terminfo_string("BE");
  modes.off = terminfo_string("BD");
  // Alt and Meta keys sent as Escape and the key, not with the eighth bit set, which is
  // xterm's own default; the terminal's own settings are saved first and put back after.
  if (tigetflag("km") > 0 || tigetflag("XT") > 0) {
    modes.on += "\033[?1036;1039s\033[?1036;1039h";
    modes.off = "\033[?1036;1039r" + modes.off;
  }
  return modes;
}

int escape_delay_ms() {
  constexpr int Longest = 10000;  // past this an Escape would seem lost
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return KeyDecoder::EscapeDelayMs;
  const char* end = text + std::strlen(text);
  int value = 0;
  const auto [stop, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || stop != end || stop == text || value < 0)
    return KeyDecoder::EscapeDelayMs;
  return std::min(value, Longest);
}

}  // namespace velmor
