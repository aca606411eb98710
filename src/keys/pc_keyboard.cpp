// The PC keyboard: which key of the keyboard each key the terminal names is, and so its code.
#include "keys/pc_keyboard.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform/keyboard.h"

namespace velmor {

namespace {

// The keys' names in the keyboard's table, indexed by NamedKey: each row says its key, and the
// rows are checked to stand in NamedKey's order.
struct NamedKeyName {
  NamedKey key;
  std::string_view name;
};
constexpr NamedKeyName NamedKeyNames[] = {
    {NamedKey::Escape, "Esc"},  {NamedKey::Backspace, "Backspace"}, {NamedKey::Tab, "Tab"},
    {NamedKey::Enter, "Enter"}, {NamedKey::Home, "Home"},           {NamedKey::Up, "Up"},
    {NamedKey::PageUp, "PgUp"}, {NamedKey::Left, "Left"},           {NamedKey::Right, "Right"},
    {NamedKey::End, "End"},     {NamedKey::Down, "Down"},           {NamedKey::PageDown, "PgDn"},
    {NamedKey::Insert, "Ins"},  {NamedKey::Delete, "Del"},
};
constexpr bool in_named_key_order() {
  for (std::size_t i = 0; i < std::size(NamedKeyNames); ++i)
    if (static_cast<std::size_t>(NamedKeyNames[i].key) != i) return false;
  return true;
}
static_assert(std::size(NamedKeyNames) == static_cast<std::size_t>(NamedKey::Delete) + 1,
              "a NamedKey without its name");
static_assert(in_named_key_order(), "NamedKeyNames out of NamedKey's order");

constexpr std::string_view FunctionKeyNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                 "F7", "F8", "F9", "F10", "F11", "F12"};

// Beyond the letters' (Ctrl-a is 0x01), the control bytes terminals send for Ctrl with a key.
struct ControlByte {
  int byte;
  std::string_view key;
};
constexpr ControlByte OtherControlBytes[] = {
    {0x00, "2"}, {0x1C, "\\"}, {0x1D, "5"}, {0x1E, "6"}, {0x1F, "-"},
};

struct Pressed {
  const PcKey* key = nullptr;
  KeyModifiers with;
};

const PcKey* key_named(std::string_view name) {
  for (const PcKey& k : pc_keyboard())
    if (k.name == name) return &k;
  return nullptr;
}

// The key that types this character, and whether it takes Shift to.
const PcKey* key_typing(long cp, bool* shifted) {
  for (const PcKey& k : pc_keyboard()) {
    if (k.ch < ' ') continue;  // Esc, Backspace, Tab, Enter: the terminal names those keys
    if (k.ch == cp || k.shift_ch == cp) {
      *shifted = k.ch != cp;
      return &k;
    }
  }
  return nullptr;
}

const PcKey* key_of_control_byte(int byte) {
  if (byte >= 1 && byte <= 26) {
    const char letter = static_cast<char>('a' + byte - 1);
    return key_named(std::string_view(&letter, 1));
  }
  for (const ControlByte& c : OtherControlBytes)
    if (c.byte == byte) return key_named(c.key);
  return nullptr;
}

// The characters the key splitting reports, with Ctrl, for the C0 control bytes.
bool from_control_byte(long cp) {
  return cp == ' ' || (cp >= 'a' && cp <= 'z') || (cp >= '\\' && cp <= '_');
}

Pressed identify(const TerminalKey& k) {
  Pressed p;
  p.with = {k.shift, k.ctrl, k.alt};
  switch (k.kind) {
    case KeyKind::Char: {
      const long cp = k.id;
      if (cp < 0 || cp > 0x7E) return Pressed{};
      if (p.with.ctrl && from_control_byte(cp)) {
        const int byte = cp == ' ' ? 0 : static_cast<int>(cp & 0x1F);
        // BS and LF are the Backspace and Enter keys, not Ctrl-H and Ctrl-J.
        if (byte == 0x08 || byte == 0x0A) {
          p.with.ctrl = false;
          p.key = key_named(byte == 0x08 ? "Backspace" : "Enter");
        } else {
          p.key = key_of_control_byte(byte);
        }
        return p;
      }
      bool shifted = false;
      p.key = key_typing(cp, &shifted);
      p.with.shift = p.with.shift || shifted;
      return p;
    }
    case KeyKind::Named:
      if (k.id < 0 || k.id >= static_cast<long>(std::size(NamedKeyNames))) return Pressed{};
      p.key = key_named(NamedKeyNames[k.id].name);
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
      p.with.shift = p.with.shift || GroupShift[group];
      p.with.ctrl = p.with.ctrl || GroupCtrl[group];
      p.with.alt = p.with.alt || GroupAlt[group];
      p.key = key_named(FunctionKeyNames[(n - 1) % 12]);
      return p;
    }
  }
  return Pressed{};
}

}  // namespace

KeyCode pc_key_code(const TerminalKey& key) {
  const Pressed p = identify(key);
  return p.key == nullptr ? KeyCode{0} : p.key->code(p.with);
}

}  // namespace velmor
