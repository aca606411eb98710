// The key table: every key the calculator knows, one row each, and every fact about it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ops/operation.h"
#include "screen/help_window.h"

namespace velmor {

struct Calculator;

// What a key does to a number being typed.
enum class Typing : std::uint8_t {
  Stores,  // the dispatch frame runs first: the typed number stored, a step of undo
  Sign,    // while a number is typed it changes the number's sign; otherwise as Stores
  Apart,   // its control function runs alone and sees to the typed number, last x and undo
};
// Whether the dispatch frame saves X as last x before the key runs.
enum class LastX : std::uint8_t { Saves, Keeps };
// What the key's trail line shows after its description: X, or nothing (a mode, a view).
enum class TrailValue : std::uint8_t { Shown, None };
// Whether a recording keeps the key when the main loop reads it (Ctrl-R ends the recording).
enum class Recorded : std::uint8_t { Kept, Ends };

// A key that is no operation: it works on the whole calculator (help, undo, the windows).
using ControlFn = void (*)(Calculator& calc);

// How the help window lists a key, by its name in the key language: place 1 first, 0 not listed.
struct HelpListing {
  int place = 0;
  // "undo"; also what the line front end says of a key with no description of its own, listed
  // or not ("About" for a key whose operation writes its own or shows a window).
  std::string_view does;
};

struct KeyRow {
  KeyCode key;
  std::string_view description;  // appended before the operation runs; empty for none
  StackMove move;                // the stack movement after it
  bool lifts;                    // the stack lifts (X pushed) before it runs
  OperationFn operation;         // nullptr: no operation (the frame still runs unless Apart)
  ControlFn control;             // runs after the frame, or alone when Apart; nullptr: none
  Typing typing;
  LastX last_x;
  TrailValue trail;
  // What needs the whole screen for itself, as a platform without one names it in refusing
  // the key ("the command key"); empty for a key that runs anywhere.
  std::string_view full_screen;
  Recorded recorded;
  HelpListing help;
};

inline constexpr std::size_t KeyTableSize = 110;
// The operation keys are the first rows, in their fixed order (Ctrl-C and ? among the codes
// with no operation); the rest work on the calculator, Escape last.
inline constexpr std::size_t OperationKeyCount = 96;
extern const std::array<KeyRow, KeyTableSize> KeyTable;

// The row of the code; nullptr when the code is not known.
const KeyRow* find_key(KeyCode key);
// The operation of the code's row; nullptr when none or unbound.
OperationFn find_operation(KeyCode key);
// The keys the help window lists, in their places, each by its name.
std::vector<HelpKey> help_keys();

}  // namespace velmor
