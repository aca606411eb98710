// The US PC keyboard: each key's name, characters and scan codes, and its code under modifiers.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/key_code.h"

namespace velmor {

// The modifiers held with a key; Shift is the left Shift.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// One physical key and what the PC keyboard services report for it: its character code without
// and with Shift (0 where it gives none), and its scan code on its own, with Shift, with Ctrl
// and with Alt.
struct PcKey {
  std::string_view name;  // its name in the key language: a named key, or its unshifted character
  std::uint8_t ch, shift_ch;
  std::uint8_t scan, shift_scan, ctrl_scan, alt_scan;

  // The code with these modifiers: the character, else 1000 plus the scan code; 1000 plus it
  // with Alt, 3000 with Ctrl, 4000 with Ctrl and Shift, 6000 with Ctrl and Alt, 7000 with Alt
  // and Shift (Ctrl as well or not).
  constexpr KeyCode code(KeyModifiers with) const {
    const int s = with.alt ? alt_scan : with.ctrl ? ctrl_scan : with.shift ? shift_scan : scan;
    const int c = with.shift ? shift_ch : ch;
    int value = c != 0 ? c : 1000 + s;
    if (with.alt) value = 1000 + s;
    if (with.ctrl) value = 3000 + s;
    if (with.ctrl && with.shift) value = 4000 + s;
    if (with.ctrl && with.alt) value = 6000 + s;
    if (with.alt && with.shift) value = 7000 + s;
    return static_cast<KeyCode>(value);
  }
};

// Every key of the keyboard: the character keys row by row, Space, Esc, Backspace, Enter, Tab,
// the cursor keys, F1 to F12. The table is static, so the span stays valid.
std::span<const PcKey> pc_keyboard();

}  // namespace velmor
