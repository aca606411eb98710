// The key language: the keyboard's one table gives every code its name and back.
#include "platform/key_names.h"

#include <algorithm>
#include <array>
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

struct OtherName {
  std::string_view name;
  std::string_view key;  // the key's one name
};

// The other names keys are commonly known by, read as the key in any case; never written.
constexpr std::array<OtherName, 7> OtherNames{{{"Return", "Enter"},
                                               {"Escape", "Esc"},
                                               {"Delete", "Del"},
                                               {"BS", "Backspace"},
                                               {"PageUp", "PgUp"},
                                               {"PageDown", "PgDn"},
                                               {"Insert", "Ins"}}};

// A key as it is named after modifiers or on its own: a named key in any case (or one of its
// other names when they are read), or one character of a key (letters in either case, as the
// key).
const PcKey* find_key(std::string_view name, KeyWords rule) {
  if (rule == KeyWords::Checked)
    for (const OtherName& other : OtherNames)
      if (same_letters(other.name, name)) name = other.key;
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

namespace {

std::optional<KeyCode> code_of(std::string_view word, KeyWords rule) {
  if (word.size() == 1) {
    if (!typed_character(word[0])) return std::nullopt;
    return static_cast<KeyCode>(word[0]);
  }
  std::string_view key = word;
  const std::optional<unsigned> modifiers = take_modifiers(key);
  if (!modifiers) return std::nullopt;
  const PcKey* pc_key = find_key(key, rule);
  if (pc_key == nullptr) return std::nullopt;
  return code_with(*pc_key, *modifiers);
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex_digit(char c) { return digit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }

// Edits (a character put in, taken out or changed) from a to b, letters in any case.
std::size_t edits_between(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

struct WordForKey {
  std::string_view word;
  char key;
};

// What the keys that type a symbol are called in words.
constexpr std::array<WordForKey, 14> SymbolWords{{{"Plus", '+'},
                                                  {"Minus", '-'},
                                                  {"Times", '*'},
                                                  {"Multiply", '*'},
                                                  {"Star", '*'},
                                                  {"Asterisk", '*'},
                                                  {"Divide", '/'},
                                                  {"Slash", '/'},
                                                  {"Equals", '='},
                                                  {"Dot", '.'},
                                                  {"Point", '.'},
                                                  {"Period", '.'},
                                                  {"Comma", ','},
                                                  {"Percent", '%'}}};

// A number and symbols run together ("12.5*3+4"): the same with a blank between each.
std::string spaced_apart(std::string_view word) {
  std::string spaced;
  std::size_t i = 0;
  int parts = 0;
  while (i < word.size()) {
    std::size_t end = i;
    while (end < word.size() && (digit(word[end]) || word[end] == '.')) ++end;
    if (end == i) ++end;
    if (parts++ > 0) spaced += ' ';
    spaced += word.substr(i, end - i);
    i = end;
  }
  return parts > 1 ? spaced : std::string();
}

// The key name nearest to a word that names no key, or empty when none is near.
std::string nearest_name(std::string_view word) {
  std::string_view key = word;
  std::string modifiers;
  if (take_modifiers(key)) modifiers = std::string(word.substr(0, word.size() - key.size()));
  for (const WordForKey& w : SymbolWords)
    if (same_letters(w.word, key)) return modifiers + w.key;
  const auto symbol = [](char c) { return !digit(c) && lower(c) == c && (c < 'a' || c > 'z'); };
  const bool has_symbol =
      std::any_of(word.begin(), word.end(), [&](char c) { return c != '.' && symbol(c); });
  if (modifiers.empty() && has_symbol && std::all_of(word.begin(), word.end(), typed_character)) {
    const std::string spaced = spaced_apart(word);
    if (!spaced.empty()) return spaced;
  }
  std::string best;
  std::size_t fewest = std::min<std::size_t>(2, (key.size() - 1) / 2);
  const auto consider = [&](std::string_view name, std::string_view written) {
    const std::size_t edits = edits_between(key, name);
    if (edits > fewest || (edits == fewest && !best.empty())) return;
    fewest = edits;
    best = modifiers + std::string(written);
  };
  for (const PcKey& pc_key : pc_keyboard())
    if (pc_key.name.size() > 1) consider(pc_key.name, pc_key.name);
  for (const OtherName& other : OtherNames) consider(other.name, other.key);
  // Only a name that reads as a key: not Ctrl with Alt, say.
  return !best.empty() && code_of(best, KeyWords::Checked) ? best : std::string();
}

// A key a word types, and the character (from 0) it is written at.
struct KeyInWord {
  KeyCode code;
  std::size_t at;
};

std::optional<std::vector<KeyInWord>> number_word(std::string_view word) {
  std::vector<KeyInWord> keys;
  const auto type = [&](std::size_t at) {
    keys.push_back({static_cast<KeyCode>(lower(word[at])), at});
  };
  const bool signed_word = !word.empty() && (word[0] == '+' || word[0] == '-');
  const bool negative = signed_word && word[0] == '-';
  const std::size_t begin = signed_word ? 1 : 0;
  if (begin == word.size()) return std::nullopt;
  // Decimal: digits with at most one point, then perhaps an exponent.
  std::size_t i = begin;
  std::size_t digits = 0;
  bool point = false;
  for (; i < word.size(); ++i) {
    if (digit(word[i])) {
      ++digits;
    } else if (word[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits > 0) {
    for (std::size_t at = begin; at < i; ++at) type(at);
    if (negative) keys.push_back({SignKey, 0});
    if (i == word.size()) return keys;
    if (lower(word[i]) == 'e') {
      std::size_t j = i + 1;
      const bool exponent_sign = j < word.size() && (word[j] == '-' || word[j] == '+');
      const std::size_t first = exponent_sign ? j + 1 : j;
      j = first;
      while (j < word.size() && digit(word[j])) ++j;
      if (j == word.size() && j > first) {
        type(i);
        for (std::size_t at = first; at < j; ++at) type(at);
        if (exponent_sign && word[i + 1] == '-') keys.push_back({SignKey, i + 1});
        return keys;
      }
    }
  }
  // Hexadecimal digits alone.
  if (!std::all_of(word.begin() + static_cast<std::ptrdiff_t>(begin), word.end(), hex_digit))
    return std::nullopt;
  keys.clear();
  for (std::size_t at = begin; at < word.size(); ++at) type(at);
  if (negative) keys.push_back({SignKey, 0});
  return keys;
}

}  // namespace

std::optional<KeyCode> key_code_of(std::string_view word) {
  return code_of(word, KeyWords::Checked);
}

std::optional<std::vector<KeyCode>> number_word_keys(std::string_view word) {
  const std::optional<std::vector<KeyInWord>> typed = number_word(word);
  if (!typed) return std::nullopt;
  std::vector<KeyCode> keys;
  for (const KeyInWord& k : *typed) keys.push_back(k.code);
  return keys;
}

ParsedKeys parse_keys(std::string_view text, KeyWords rule) {
  ParsedKeys parsed;
  int line = 1;
  int column = 1;
  std::size_t i = 0;
  const auto fail = [&](int at_line, int at_column, std::string_view word, const char* message) {
    parsed.keys.clear();
    const bool unknown_name = std::string_view(message) == "unknown key name";
    parsed.error = KeyTextError{at_line, at_column, std::string(word), message,
                                unknown_name ? nearest_name(word) : std::string()};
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
      if (const std::optional<KeyCode> named = code_of(word, rule)) {
        parsed.keys.push_back({*named, line, column});
        column += static_cast<int>(word.size());
        i = end;
        continue;
      }
      if (looks_like_name(word)) return fail(line, column, word, "unknown key name");
      if (rule == KeyWords::Checked) {
        if (const std::optional<std::vector<KeyInWord>> number = number_word(word)) {
          for (const KeyInWord& k : *number)
            parsed.keys.push_back({k.code, line, column + static_cast<int>(k.at)});
          column += static_cast<int>(word.size());
          i = end;
          continue;
        }
        // A character no key types is the first thing wrong with the word.
        for (std::size_t at = i; at < end; ++at)
          if (!typed_character(text[at]))
            return fail(line, column + static_cast<int>(at - i), character_at(text, at),
                        "no key types this character");
        return fail(line, column, word, "unknown key name");
      }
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
  // A run of digits, points and "e" is written as one word when it reads back as its keys.
  std::string run;
  std::vector<KeyCode> run_keys;
  const auto end_run = [&] {
    if (run_keys.empty()) return;
    const bool whole = run_keys.size() > 1 && number_word_keys(run) == run_keys;
    for (std::size_t n = 0; n < run.size(); ++n) {
      if (!text.empty() && (!whole || n == 0)) text += ' ';
      text += run[n];
    }
    run.clear();
    run_keys.clear();
  };
  for (KeyCode code : codes) {
    const std::optional<std::string> name = key_name(code);
    if (!name) return std::nullopt;
    if (part_of_number(*name)) {
      run += *name;
      run_keys.push_back(code);
      continue;
    }
    end_run();
    if (!text.empty()) text += ' ';
    text += *name;
  }
  end_run();
  return text;
}

}  // namespace velmor
