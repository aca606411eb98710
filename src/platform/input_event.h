// InputEvent: one input as the seam hands it over: a key, a click, a paste, a wheel turn.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/key_code.h"

namespace velmor {

// A cell of the 25 x 80 screen, from 0.
struct ScreenPosition {
  int row = 0;
  int column = 0;
};

struct InputEvent {
  // MiddleClick: a middle click that brought no paste, as the platform could not read the
  // primary selection (one it could read comes as a Paste).
  enum class Kind : std::uint8_t { Key, Click, Paste, Wheel, MiddleClick };

  Kind kind = Kind::Key;
  KeyCode key = 0;        // Key: the key's code
  ScreenPosition cell{};  // Click: the cell pressed and released
  std::string text{};     // Paste: the pasted text as screen codes
  int wheel = 0;          // Wheel: -1 for a turn up, +1 for a turn down
  // Key: a character typed outside ASCII, as its screen code, or 0. A terminal that sets the
  // eighth bit for Meta sends these for Alt keys, so the key reads as Alt with the 7-bit key;
  // a line of text takes the character itself.
  std::uint8_t typed = 0;

  static InputEvent of_key(KeyCode code, std::uint8_t typed = 0) {
    return InputEvent{Kind::Key, code, {}, {}, 0, typed};
  }
  static InputEvent click(ScreenPosition at) { return InputEvent{Kind::Click, 0, at}; }
  static InputEvent paste(std::string pasted) {
    return InputEvent{Kind::Paste, 0, {}, std::move(pasted)};
  }
  static InputEvent wheel_turn(int turn) { return InputEvent{Kind::Wheel, 0, {}, {}, turn}; }
  static InputEvent middle_click() { return InputEvent{Kind::MiddleClick}; }

  bool is_key() const { return kind == Kind::Key; }
  bool is_key(KeyCode code) const { return kind == Kind::Key && key == code; }
};

}  // namespace velmor
