// Keystroke programs: the ten slots of keys, the recording being made and the plays running.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_event.h"
#include "platform/key_code.h"

namespace velmor {

inline constexpr int ProgramSlots = 10;
inline constexpr std::size_t ProgramMaxKeys = 4096;
// Plays inside plays: a program that plays itself ends at this depth instead of running on.
inline constexpr std::size_t PlayDepthLimit = 8;
// The keys a play may run in all, its inner plays' included: past them it stops with
// "Program ran too long", so that a program fanning out into others cannot run for hours.
inline constexpr std::size_t PlayKeyCap = 1'000'000;
// How often a play looks at the keyboard for a stop key, and after how long the title says
// that a play runs, in hundredths of a second.
inline constexpr std::int64_t PlayLookHundredths = 5;
inline constexpr std::int64_t PlayMarkHundredths = 20;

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
  // Why the file could not take the slot of the last recording; empty when it did.
  std::string not_saved;

  // The recording: its slot and the keys so far; kept into the slot only when it ends.
  std::optional<int> recording_slot;
  ProgramKeys recorded;
  // The slot of a recording its length ended as a key was read: said and kept in the file once
  // that key has run.
  std::optional<int> ended_full;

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

  // The outermost play's watch: when it began and when it looks at the keyboard next (the
  // platform's hundredths), the keys it has run in all, whether it ran past PlayKeyCap and
  // whether the title says "PLAY n".
  std::int64_t play_began = 0;
  std::int64_t next_look = 0;
  std::size_t keys_played = 0;
  bool ran_too_long = false;
  bool play_marked = false;
  // The inputs typed while a play ran, other than its stop keys: given in order after it.
  std::deque<InputEvent> typed_meanwhile;

  bool recording() const { return recording_slot.has_value(); }
  bool playing() const { return !plays.empty(); }
};

}  // namespace velmor
