// ESCDELAY read as curses reads it.
#include "keys/escape_delay.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "keys/key_decoder.h"

namespace velmor {

int escape_delay_from(const char* text) {
  if (text == nullptr) return KeyDecoder::EscapeDelayMs;
  const char* end = text + std::strlen(text);
  int value = 0;
  const auto [stop, ec] = std::from_chars(text, end, value);
  // "50ms" stops short of end and "99999999999" overflows int: both give the default, so a number
  // too big for int is not cut to the cap as 20000 is.
  if (ec != std::errc() || stop != end || stop == text || value < 0)
    return KeyDecoder::EscapeDelayMs;
  return std::min(value, EscapeDelayCapMs);
}

}  // namespace velmor
