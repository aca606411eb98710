// The programs file VELMOR.PRG: the ten slots of keystroke programs as text, and back.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "state/keystroke_programs.h"

namespace velmor {

// Read at start and written at exit, the way every file of the calculator is. The file is
// text a person may write or edit, one line each, ended by LF (a CR before it is accepted):
//   VELMOR.PRG 2                 the format and its version
//   N: KEYS                      a slot (0 to 9) that holds a program, in the key language
// A file of version 1, written before numbers were words of the key language, is read by its
// own rule (KeyWords::Typed): a word that is no key name is typed character by character.
// Slots without a program have no line. Blank lines and lines that begin with "#" are
// skipped; a slot given twice, a line that is no slot line, a key that has no name and more
// than ProgramMaxKeys keys are damage, and such a line loads nothing. An empty file holds no
// programs.

inline constexpr const char* ProgramFileName = "VELMOR.PRG";
inline constexpr const char* ProgramFileFirstLine = "VELMOR.PRG 2";
inline constexpr const char* ProgramFileFirstLineOfTypedWords = "VELMOR.PRG 1";
// Ten full slots of the longest key names take under 900 KB: twice that and more is room.
inline constexpr std::size_t ProgramFileReadLimit = std::size_t{2} << 20;

using ProgramSlotKeys = std::array<ProgramKeys, ProgramSlots>;

struct ProgramFileReading {
  ProgramSlotKeys slots;  // every slot whose line was whole; the rest empty
  bool damaged = false;
  int damaged_line = 0;  // 1-based line of the first damaged line, 0 when not damaged
  std::string problem;   // what is wrong there (and how many more are), for the message
};

// The whole text of the file. A key with no written name (none is ever recorded) is left out.
std::string program_file_text(const ProgramSlotKeys& slots);
// The text of a file with one slot's line made of these keys: the slot's line replaced (taken
// out when there are none, added at the end when it had none), every other line kept as it is,
// line ends included; a new file's text for an empty text. A file of version 1 becomes one of
// this version, its other slot lines written again in words that keep their keys. nullopt when
// the first line is neither version's, or a version 1 file is damaged.
std::optional<std::string> program_file_with_slot(std::string_view text, int slot,
                                                  const ProgramKeys& keys);
// Reads the text of a file: every whole slot line loads, whatever else is damaged.
ProgramFileReading read_program_file(std::string_view text);

}  // namespace velmor
