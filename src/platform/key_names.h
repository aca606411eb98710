// The key language: the one written name of every key, and key strings read and written.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"

namespace velmor {

// The written name of a key code: its character ("s", "S", "1"), a named key ("Enter", "PgUp",
// "F1") or modifiers and a key ("Alt-r", "Alt-Shift-a", "Ctrl-5", "Shift-F1"). nullopt for a
// code no key of the keyboard gives by a name: control characters, Ctrl with Alt, right Shift.
std::optional<std::string> key_name(KeyCode code);

// The code of one word that names a single key: a key name in any case ("enter", "ALT-R"), or
// one character (case-sensitive: "S" is Shift-s). nullopt for anything else.
std::optional<KeyCode> key_code_of(std::string_view word);

// A key read from a key string, with where it was written (from 1; columns count characters).
struct WrittenKey {
  KeyCode code = 0;
  int line = 1;
  int column = 1;
};

// Why a key string cannot be read: the first word that names no key, and where it stands.
struct KeyTextError {
  int line = 1;
  int column = 1;
  std::string word;     // as written (outside text: escape it before it is shown)
  std::string message;  // what is wrong, without the position
};

struct ParsedKeys {
  std::vector<WrittenKey> keys;       // empty when error is set
  std::optional<KeyTextError> error;  // the first word that names no key
};

// Reads a key string: words separated by white space, each a key name or characters typed one
// by one; "#" starts a comment to the end of the line. Stops at the first word that names no key.
ParsedKeys parse_keys(std::string_view text);

// The keys as text that parse_keys reads back to the same codes: names separated by blanks,
// runs of digits, points and "e" kept together as typed. nullopt when a code has no name.
std::optional<std::string> write_keys(const std::vector<KeyCode>& codes);

}  // namespace velmor
