// ESCDELAY: how long a lone Escape waits to be told from the start of a key's sequence.
#pragma once

namespace velmor {

// The curses convention: ESCDELAY's text is the wait in milliseconds, which a slow link needs
// longer than the default. nullptr (unset), or text that is no whole number from 0 up, gives
// KeyDecoder::EscapeDelayMs; a longer wait than EscapeDelayCapMs is cut to it. Blocks on nothing.
inline constexpr int EscapeDelayCapMs = 10000;  // past this an Escape would seem lost
int escape_delay_from(const char* text);

}  // namespace velmor
