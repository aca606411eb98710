// The keys beyond the operation table: help, redraw, undo, redo, copy, the constants and the
// keystroke programs and the trail, each a row with its name, what it does and how it counts.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "screen/help_window.h"
#include "state/calculator.h"

namespace velmor {

struct ControlKey {
  KeyCode key;
  std::string_view name;  // in the key language: "Ctrl-z", "F1", "?"
  std::string_view does;  // what the help window lists it as doing
  void (*run)(Calculator& calc);
  // Counts for undo: it first runs through dispatch as an operation key does (a typed number
  // is stored, last x saved, a change is a level of undo). Otherwise it leaves the number
  // being typed, last x and the history to run itself.
  bool counts_for_undo;
  // (A program being recorded keeps every key, these too: one left out would make the keys
  // after it mean something else when played, as F1 opens the help and the next key closes it.)
};

inline constexpr std::size_t ControlKeyCount = 10;
extern const std::array<ControlKey, ControlKeyCount> ControlKeys;

// The row of the key; nullptr when it is no control key.
const ControlKey* find_control_key(KeyCode key);
// The keys the help window lists as on no label: the control keys in their order, then Escape.
std::vector<HelpKey> help_keys();

}  // namespace velmor
