// Keystroke programs: the ten slots of keys, the recording being made and the plays running.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/key_code.h"

namespace velmor {

inline constexpr int ProgramSlots = 10;
inline constexpr std::size_t ProgramMaxKeys = 4096;
// Plays inside plays: a program that plays itself ends at this depth instead of running on.
inline constexpr std::size_t PlayDepthLimit = 8;

using ProgramKeys = std::vector<KeyCode>;

// A program playing: its own copy of the keys, so that a slot recorded meanwhile changes
// nothing of a play under way, and the next of them to run.
struct Play {
  int slot = 0;
  ProgramKeys keys;
  std::size_t next = 0;
  bool has_keys_left() const { return next < keys.size(); }
};

// Where a message or a tone stopped the plays: the slot and the key (from 1) of the play that
// gave the last key read.
struct PlayStop {
  int slot = 0;
  std::size_t key = 0;
};

struct KeystrokePrograms {
  std::array<ProgramKeys, ProgramSlots> slots;
  bool file_found = false;  // read from a file at start: emptying every slot still writes it

  // The recording: its slot and the keys so far; kept into the slot only when it ends.
  std::optional<int> recording_slot;
  ProgramKeys recorded;

  // The plays running, the outermost first. A key is read from the innermost play that has
  // keys left, then from the keyboard.
  std::vector<Play> plays;
  // The play that gave the last key read; nullopt when the keyboard did.
  std::optional<std::size_t> last_key_from;
  std::optional<PlayStop> stopped;
  bool quit = false;  // a play ran Escape in the main loop: the run ends as if it was typed
  // Called before each key a play gives, to the main loop or to a window; it may throw to end
  // every play at once (a plot's column past its keys). Empty: nothing is called.
  std::function<void()> before_played_key;

  bool recording() const { return recording_slot.has_value(); }
  bool playing() const { return !plays.empty(); }
};

}  // namespace velmor
