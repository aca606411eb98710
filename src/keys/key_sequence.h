// KeySequence: what key one byte or one whole escape sequence names, with its modifiers.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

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

TerminalKey character_key(long code_point, bool ctrl = false);
TerminalKey named_key(NamedKey key, bool shift = false);
TerminalKey function_key(int number);

// One byte below 0x80 as a key: a C0 control byte is its character with Ctrl (0x01 Ctrl-a),
// except Tab, Enter (CR), Escape and Backspace (DEL), which are keys of their own.
TerminalKey key_of_byte(unsigned char byte);

// The key a whole control sequence "CSI parameters final" names: the xterm forms with their
// modifier parameter, the keyboard protocol's "CSI code u", rxvt's "$", "^" and "@" suffixes.
// nullopt when it names none.
std::optional<TerminalKey> key_of_csi(std::string_view parameters, char final_byte);

// The key a whole "SS3 parameters final" names: the SS3 forms of the cursor keys and F1-F4,
// with a modifier digit where one is given ("ESC O 2 P"). nullopt when it names none.
std::optional<TerminalKey> key_of_ss3(std::string_view parameters, char final_byte);

}  // namespace velmor
