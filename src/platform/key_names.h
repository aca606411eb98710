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

// The key that turns the sign of a number being typed, or of its exponent after "e": a number
// word's sign is typed with it after the digits.
inline constexpr KeyCode SignKey = 'y';

// The code of one word that names a single key: a key name in any case ("enter", "ALT-R"), one
// of the other names keys are known by (Return, Escape, Delete, BS, PageUp, PageDown, Insert),
// or one character (case-sensitive: "S" is Shift-s). nullopt for anything else.
std::optional<KeyCode> key_code_of(std::string_view word);

// The keys that type a word read as a number by the rules a paste is read with: an optional
// sign, then digits with at most one point and an optional exponent ("e" or "E", a sign,
// digits), or hexadecimal digits in either case. A sign is typed as SignKey after the digits
// it belongs to ("-40" is 4 0 y, "1.5e-3" is 1 . 5 e 3 y); letters as the lower-case keys.
// nullopt for a word that is no such number.
std::optional<std::vector<KeyCode>> number_word_keys(std::string_view word);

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
  std::string nearest;  // for an unknown name, the key name nearest to it, or empty
};

// How the words of a key string are read.
enum class KeyWords {
  // A word of more than one character is a key name or a number; anything else is an error.
  Checked,
  // The rule of programs files before numbers were read as numbers: a word that is no key name
  // and does not look like one is typed character by character, and no other names are known.
  Typed,
};

struct ParsedKeys {
  std::vector<WrittenKey> keys;       // empty when error is set
  std::optional<KeyTextError> error;  // the first word that names no key
};

// Reads a key string: words separated by white space, each a key name, one character or a
// number (number_word_keys); "#" starts a comment to the end of the line. Stops at the first
// word that names no key.
ParsedKeys parse_keys(std::string_view text, KeyWords rule = KeyWords::Checked);

// The keys as text that parse_keys reads back to the same codes: names separated by blanks,
// runs of digits, points and "e" kept together as typed when they read back as the same keys.
// nullopt when a code has no name.
std::optional<std::string> write_keys(const std::vector<KeyCode>& codes);

}  // namespace velmor
