// The key language: the keyboard's one table gives every code its name and back.
#include "platform/key_names.h"

#include <algorithm>
#include <cstddef>

#include "platform/keyboard.h"
#include "platform/utf8.h"

namespace velmor {

namespace {

enum Modifier : unsigned { Shift = 1, Ctrl = 2, Alt = 4 };

// The code of a key with modifiers; Ctrl with Alt names no key.
std::optional<KeyCode> code_with(const PcKey& key, unsigned modifiers) {
  const KeyModifiers with{(modifiers & Shift) != 0, (modifiers & Ctrl) != 0,
                          (modifiers & Alt) != 0};
  if (with.ctrl && with.alt) return std::nullopt;
  return key.code(with);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// A key as it is named after modifiers or on its own: a named key in any case, or one
// character of a key (letters in either case, as the key).
const PcKey* find_key(std::string_view name) {
  for (const PcKey& key : pc_keyboard()) {
    if (key.name.size() > 1 ? same_letters(key.name, name)
                            : name.size() == 1 && key.name[0] == lower(name[0]))
      return &key;
  }
  return nullptr;
}

std::optional<unsigned> modifier_named(std::string_view word) {
  if (same_letters(word, "Shift")) return Shift;
  if (same_letters(word, "Ctrl")) return Ctrl;
  if (same_letters(word, "Alt")) return Alt;
  return std::nullopt;
}

// Takes the modifiers off the front of a word ("Alt-Shift-a" leaves "a"); nullopt when a
// modifier comes twice. A word with none is left as it is.
std::optional<unsigned> take_modifiers(std::string_view& word) {
  unsigned modifiers = 0;
  for (;;) {
    const std::size_t dash = word.find('-');
    // "Ctrl--" is Ctrl with the minus key: a modifier needs a key after its dash.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 >= word.size()) break;
    const std::optional<unsigned> m = modifier_named(word.substr(0, dash));
    if (!m) break;
    if ((modifiers & *m) != 0) return std::nullopt;
    modifiers |= *m;
    word.remove_prefix(dash + 1);
  }
  return modifiers;
}

// True for a word that is meant as a name but names no key: a modifier with a dash in front
// ("Ctrl-Alt-Q", "Alt-") or F and digits ("F13").
bool looks_like_name(std::string_view word) {
  const std::size_t dash = word.find('-');
  if (dash != std::string_view::npos && dash > 0 && modifier_named(word.substr(0, dash)))
    return true;
  if (word.size() < 2 || lower(word[0]) != 'f') return false;
  for (char c : word.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

// A character a key types on its own: printable ASCII, "#" being the comment.
bool typed_character(char c) { return c > ' ' && c < 0x7F && c != '#'; }

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The bytes of the character that starts at i: one byte where no well-formed one starts.
std::string_view character_at(std::string_view text, std::size_t i) {
  char32_t code_point = 0;
  return text.substr(i, std::max<std::size_t>(1, read_utf8(text, i, &code_point)));
}

std::string name_with(std::string_view modifiers, const PcKey& key) {
  std::string name(modifiers);
  name += key.name;
  return name;
}

// Names that writing may run together: a number as it is typed.
bool part_of_number(std::string_view name) {
  return name.size() == 1 &&
         ((name[0] >= '0' && name[0] <= '9') || name[0] == '.' || name[0] == 'e');
}

}  // namespace

std::optional<std::string> key_name(KeyCode code) {
  for (const PcKey& key : pc_keyboard())
    if (key.code({}) == code) return std::string(key.name);
  for (const PcKey& key : pc_keyboard()) {
    if (key.code({.shift = true}) == code) {
      // "#" would start a comment, so that one is written as the key it is.
      if (key.name.size() == 1 && code != '#') return std::string(1, static_cast<char>(code));
      return name_with("Shift-", key);
    }
  }
  for (const PcKey& key : pc_keyboard()) {
    if (key.code({.ctrl = true}) == code) return name_with("Ctrl-", key);
    if (key.code({.shift = true, .ctrl = true}) == code) return name_with("Ctrl-Shift-", key);
    if (key.code({.alt = true}) == code) return name_with("Alt-", key);
    if (key.code({.shift = true, .alt = true}) == code) return name_with("Alt-Shift-", key);
  }
  return std::nullopt;
}

std::optional<KeyCode> key_code_of(std::string_view word) {
  if (word.size() == 1) {
    if (!typed_character(word[0])) return std::nullopt;
    return static_cast<KeyCode>(word[0]);
  }
  std::string_view key = word;
  const std::optional<unsigned> modifiers = take_modifiers(key);
  if (!modifiers) return std::nullopt;
  const PcKey* pc_key = find_key(key);
  if (pc_key == nullptr) return std::nullopt;
  return code_with(*pc_key, *modifiers);
}

ParsedKeys parse_keys(std::string_view text) {
  ParsedKeys parsed;
  int line = 1;
  int column = 1;
  std::size_t i = 0;
  const auto fail = [&](int at_line, int at_column, std::string_view word, const char* message) {
    parsed.keys.clear();
    parsed.error = KeyTextError{at_line, at_column, std::string(word), message};
    return parsed;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    if (blank(c)) {
      ++column;
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    // A word runs to the next blank or comment.
    std::size_t end = i;
    while (end < text.size() && !blank(text[end]) && text[end] != '#') ++end;
    const std::string_view word = text.substr(i, end - i);
    if (word.size() > 1) {
      if (const std::optional<KeyCode> named = key_code_of(word)) {
        parsed.keys.push_back({*named, line, column});
        column += static_cast<int>(word.size());
        i = end;
        continue;
      }
      if (looks_like_name(word)) return fail(line, column, word, "unknown key name");
    }
    for (; i < end; ++i) {
      if (!typed_character(text[i]))
        return fail(line, column, character_at(text, i), "no key types this character");
      parsed.keys.push_back({static_cast<KeyCode>(text[i]), line, column});
      ++column;
    }
  }
  return parsed;
}

std::optional<std::string> write_keys(const std::vector<KeyCode>& codes) {
  std::string text;
  bool in_number = false;
  for (KeyCode code : codes) {
    const std::optional<std::string> name = key_name(code);
    if (!name) return std::nullopt;
    const bool number = part_of_number(*name);
    if (!text.empty() && !(number && in_number)) text += ' ';
    text += *name;
    in_number = number;
  }
  return text;
}

}  // namespace velmor
