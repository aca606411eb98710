// KeyStrings: the terminal's own key strings from its description, and the alternate forms
// that terminals send whatever their description says.
#pragma once
#include <cstddef>
#include <cstdint>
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

  // The alternate forms alone.
  KeyStrings() = default;
  // The key strings of the description curses has set up (TERM's), read through terminfo.
  static KeyStrings of_terminal();
  // The held bytes begin with a whole string (the terminal's own first, then the alternate
  // forms), or are the beginning of one.
  Found match(std::string_view held) const;

  // The terminal's own strings, in the order they are matched.
  const std::vector<Entry>& own() const { return own_; }

 private:
  void add(std::string bytes, const std::optional<TerminalKey>& key, bool keypad);

  std::vector<Entry> own_;
};

}  // namespace velmor
