// The PC keyboard: which key code each key the terminal names has under each modifier.
#include "terminal/pc_keyboard.h"

#include <array>

namespace velmor {

namespace {

// One physical PC key: how the terminal names it, and what the PC keyboard services report
// for it (character code and scan code) under each modifier.
struct PcKey {
  KeyKind kind;
  int id;                     // unshifted character, NamedKey, or function key number
  int shifted_id;             // the character with Shift (Char keys), else -1
  int ctrl_byte;              // the control byte a terminal sends for Ctrl with this key, else -1
  std::uint8_t ch, shift_ch;  // character codes without and with Shift; 0 for extended keys
  std::uint8_t scan, shift_scan, ctrl_scan, alt_scan;
};

constexpr PcKey printable(char plain, char shifted, int scan, int ctrl_byte = -1,
                          int alt_scan = -1) {
  return PcKey{KeyKind::Char,
               plain,
               shifted,
               ctrl_byte,
               static_cast<std::uint8_t>(plain),
               static_cast<std::uint8_t>(shifted),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(alt_scan < 0 ? scan : alt_scan)};
}

constexpr PcKey letter(char plain, int scan) {
  return printable(plain, static_cast<char>(plain - 'a' + 'A'), scan, plain - 'a' + 1);
}

constexpr PcKey named(NamedKey key, int ch, int shift_ch, int scan, int shift_scan, int ctrl_scan,
                      int alt_scan) {
  return PcKey{KeyKind::Named,
               static_cast<int>(key),
               -1,
               -1,
               static_cast<std::uint8_t>(ch),
               static_cast<std::uint8_t>(shift_ch),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(shift_scan),
               static_cast<std::uint8_t>(ctrl_scan),
               static_cast<std::uint8_t>(alt_scan)};
}

constexpr PcKey extended(NamedKey key, int scan, int ctrl_scan, int alt_scan) {
  return named(key, 0, 0, scan, scan, ctrl_scan, alt_scan);
}

constexpr PcKey function(int number, int scan, int shift_scan, int ctrl_scan, int alt_scan) {
  return PcKey{KeyKind::Function,
               number,
               -1,
               -1,
               0,
               0,
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(shift_scan),
               static_cast<std::uint8_t>(ctrl_scan),
               static_cast<std::uint8_t>(alt_scan)};
}

// The US PC keyboard. Alt with the digit row reports scan codes 120 to 131; Ctrl-2, -5, -6
// and -- are the keys terminals send 0x00, 0x1D, 0x1E and 0x1F for.
constexpr std::array PcKeys{
    printable('`', '~', 41),
    printable('1', '!', 2, -1, 120),
    printable('2', '@', 3, 0x00, 121),
    printable('3', '#', 4, -1, 122),
    printable('4', '$', 5, -1, 123),
    printable('5', '%', 6, 0x1D, 124),
    printable('6', '^', 7, 0x1E, 125),
    printable('7', '&', 8, -1, 126),
    printable('8', '*', 9, -1, 127),
    printable('9', '(', 10, -1, 128),
    printable('0', ')', 11, -1, 129),
    printable('-', '_', 12, 0x1F, 130),
    printable('=', '+', 13, -1, 131),
    letter('q', 16),
    letter('w', 17),
    letter('e', 18),
    letter('r', 19),
    letter('t', 20),
    letter('y', 21),
    letter('u', 22),
    letter('i', 23),
    letter('o', 24),
    letter('p', 25),
    printable('[', '{', 26),
    printable(']', '}', 27),
    letter('a', 30),
    letter('s', 31),
    letter('d', 32),
    letter('f', 33),
    letter('g', 34),
    letter('h', 35),
    letter('j', 36),
    letter('k', 37),
    letter('l', 38),
    printable(';', ':', 39),
    printable('\'', '"', 40),
    printable('\\', '|', 43, 0x1C),
    letter('z', 44),
    letter('x', 45),
    letter('c', 46),
    letter('v', 47),
    letter('b', 48),
    letter('n', 49),
    letter('m', 50),
    printable(',', '<', 51),
    printable('.', '>', 52),
    printable('/', '?', 53),
    printable(' ', ' ', 57),
    named(NamedKey::Escape, 27, 27, 1, 1, 1, 1),
    named(NamedKey::Backspace, 8, 8, 14, 14, 14, 14),
    named(NamedKey::Tab, 9, 0, 15, 15, 148, 165),
    named(NamedKey::Enter, 13, 13, 28, 28, 28, 28),
    extended(NamedKey::Home, 71, 119, 151),
    extended(NamedKey::Up, 72, 141, 152),
    extended(NamedKey::PageUp, 73, 132, 153),
    extended(NamedKey::Left, 75, 115, 155),
    extended(NamedKey::Right, 77, 116, 157),
    extended(NamedKey::End, 79, 117, 159),
    extended(NamedKey::Down, 80, 145, 160),
    extended(NamedKey::PageDown, 81, 118, 161),
    extended(NamedKey::Insert, 82, 146, 162),
    extended(NamedKey::Delete, 83, 147, 163),
    function(1, 59, 84, 94, 104),
    function(2, 60, 85, 95, 105),
    function(3, 61, 86, 96, 106),
    function(4, 62, 87, 97, 107),
    function(5, 63, 88, 98, 108),
    function(6, 64, 89, 99, 109),
    function(7, 65, 90, 100, 110),
    function(8, 66, 91, 101, 111),
    function(9, 67, 92, 102, 112),
    function(10, 68, 93, 103, 113),
    function(11, 133, 135, 137, 139),
    function(12, 134, 136, 138, 140),
};

struct Pressed {
  const PcKey* key = nullptr;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

const PcKey* find_key(KeyKind kind, int id, bool* shifted) {
  for (const PcKey& k : PcKeys) {
    if (k.kind != kind) continue;
    if (k.id == id) {
      *shifted = false;
      return &k;
    }
    if (kind == KeyKind::Char && k.shifted_id == id) {
      *shifted = true;
      return &k;
    }
  }
  return nullptr;
}

const PcKey* find_ctrl_byte(int byte) {
  for (const PcKey& k : PcKeys)
    if (k.ctrl_byte == byte) return &k;
  return nullptr;
}

// The characters the key splitting reports, with Ctrl, for the C0 control bytes.
bool from_control_byte(long cp) {
  return cp == ' ' || (cp >= 'a' && cp <= 'z') || (cp >= '\\' && cp <= '_');
}

Pressed identify(const TerminalKey& k) {
  Pressed p;
  p.shift = k.shift;
  p.ctrl = k.ctrl;
  p.alt = k.alt;
  bool shifted = false;
  switch (k.kind) {
    case KeyKind::Char: {
      const long cp = k.id;
      if (cp < 0 || cp > 0x7E) return Pressed{};
      if (p.ctrl && from_control_byte(cp)) {
        const int byte = cp == ' ' ? 0 : static_cast<int>(cp & 0x1F);
        // BS and LF are the Backspace and Enter keys, not Ctrl-H and Ctrl-J.
        if (byte == 0x08 || byte == 0x0A) {
          p.ctrl = false;
          p.key = find_key(KeyKind::Named,
                           static_cast<int>(byte == 0x08 ? NamedKey::Backspace : NamedKey::Enter),
                           &shifted);
        } else {
          p.key = find_ctrl_byte(byte);
        }
        return p;
      }
      p.key = find_key(KeyKind::Char, static_cast<int>(cp), &shifted);
      p.shift = p.shift || shifted;
      return p;
    }
    case KeyKind::Named:
      p.key = find_key(KeyKind::Named, static_cast<int>(k.id), &shifted);
      return p;
    case KeyKind::Function: {
      // Terminals number modified function keys on from F13: twelve each for Shift, Ctrl,
      // Ctrl+Shift, Alt and Alt+Shift.
      if (k.id < 1 || k.id > 72) return Pressed{};
      const int n = static_cast<int>(k.id);
      const int group = (n - 1) / 12;
      static constexpr bool GroupShift[] = {false, true, false, true, false, true};
      static constexpr bool GroupCtrl[] = {false, false, true, true, false, false};
      static constexpr bool GroupAlt[] = {false, false, false, false, true, true};
      p.shift = p.shift || GroupShift[group];
      p.ctrl = p.ctrl || GroupCtrl[group];
      p.alt = p.alt || GroupAlt[group];
      p.key = find_key(KeyKind::Function, (n - 1) % 12 + 1, &shifted);
      return p;
    }
  }
  return Pressed{};
}

// The PC keyboard services' character and scan code, combined with the modifiers in the
// order the calculator's key reading applies them; Shift counts as the left Shift.
KeyCode key_code(const Pressed& p) {
  const PcKey& k = *p.key;
  const int s = p.alt ? k.alt_scan : p.ctrl ? k.ctrl_scan : p.shift ? k.shift_scan : k.scan;
  const int c = p.shift ? k.shift_ch : k.ch;
  int code = c != 0 ? c : 1000 + s;
  if (p.alt) code = 1000 + s;
  if (p.ctrl) code = 3000 + s;
  if (p.ctrl && p.shift) code = 4000 + s;
  if (p.ctrl && p.alt) code = 6000 + s;
  if (p.alt && p.shift) code = 7000 + s;
  return static_cast<KeyCode>(code);
}

}  // namespace

KeyCode pc_key_code(const TerminalKey& key) {
  const Pressed p = identify(key);
  return p.key == nullptr ? KeyCode{0} : key_code(p);
}

}  // namespace velmor
