// The compiled terminal description curses will load for TERM, found and checked before it does.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// Where curses looks for a description, in its order: TERMINFO, ~/.terminfo, each folder of
// TERMINFO_DIRS (an empty entry is the built-in folders), then the built-in folders.
struct DescriptionPlaces {
  std::optional<std::string> terminfo;
  std::optional<std::string> home;
  std::optional<std::string> terminfo_dirs;
  std::vector<std::string> built_in;

  // From the environment and the folders curses was built with. Blocks on nothing.
  static DescriptionPlaces of_environment();
};

// The files curses may read for the terminal type, in the order it tries them: `folder/t/name`
// (or the first letter in hexadecimal, `folder/74/name`) of each folder, where they exist; none
// for a name curses refuses to look up. Looks at the file system; reads no file.
std::vector<std::string> description_files(std::string_view name, const DescriptionPlaces& places);

// Empty when the bytes are a whole compiled description (the legacy or the 32-bit-number
// form: header, names, tables and the extended part each inside the file, every string offset
// inside its table); else what is damaged, in a few words.
std::string description_damage(std::string_view bytes);

// Empty when the description of the terminal type can be given to curses (a sound file, or
// none at all, which curses reports itself); else the one line that says which file is damaged
// and how. Reads at most the size curses reads; blocks on nothing (a FIFO is not opened).
std::string damaged_terminal_description(std::string_view name, const DescriptionPlaces& places);

}  // namespace velmor
