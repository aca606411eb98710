// KeySequence: what key one framed byte or escape sequence names, with its modifiers.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmor {

enum class KeyKind : std::uint8_t { Char, Named, Function };

// The keys that have a name rather than a character.
enum class NamedKey : std::uint8_t {
  Escape,
  Backspace,
  Tab,
  Enter,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
};

// A key as the terminal names it: a character (a control byte is its character with Ctrl), a
// named key, or a function key by number (13 and up are modified ones), and the modifiers the
// sequence adds.
struct TerminalKey {
  KeyKind kind = KeyKind::Char;
  long id = 0;  // code point, NamedKey, or function key number
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Appends the keys in bytes, taken as complete (nothing more will come to finish them): one byte
// below 0x80 other than a lone Escape's, "\x1bO" with one byte, or a control sequence
// "\x1b[...", whole or cut short. A sequence cut short is Alt with its second byte, then its
// other bytes as keys; an SS3 or control sequence that names no key gives nothing, except SS3
// with a byte no keypad sends, which is Alt-O and then that byte. alt adds Alt to every key.
void split_keys(std::string_view bytes, bool alt, std::vector<TerminalKey>& out);

}  // namespace velmor
