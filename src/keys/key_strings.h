// KeyStrings: the terminal's own key strings from its description, and the alternate forms
// that terminals send whatever their description says.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_sequence.h"

namespace velmor {

class KeyStrings {
 public:
  // One string and the key it is; nullopt for a key the calculator has no code for.
  struct Entry {
    std::string bytes;
    std::optional<TerminalKey> key;
  };
  enum class Match : std::uint8_t { None, Prefix, Whole };
  struct Found {
    Match match = Match::None;
    std::size_t length = 0;          // Whole: the bytes of the string
    std::optional<TerminalKey> key;  // Whole: the key they are
  };

  // How a capability names its key: as the key it is (kf1 is F1), as a keypad corner (the
  // key a PC has there), or as a keypad key's label (kpADD is +).
  enum class Naming : std::uint8_t { Key, Corner, Label };

  // The alternate forms alone.
  KeyStrings() = default;
  // The key strings of the description curses has set up (TERM's), read through terminfo.
  static KeyStrings of_terminal();
  // The key strings of a description whose string capabilities string_of gives (empty for
  // one it lacks), by terminfo name.
  static KeyStrings of_description(const std::function<std::string(const std::string&)>& string_of);
  // The held bytes begin with a whole string (the terminal's own first, then the alternate
  // forms), or are the beginning of one.
  Found match(std::string_view held) const;

  // The terminal's own strings, in the order they are matched.
  const std::vector<Entry>& own() const { return own_; }

 private:
  void add(std::string bytes, const std::optional<TerminalKey>& key, Naming naming);

  std::vector<Entry> own_;
};

}  // namespace velmor
