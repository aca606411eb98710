// The key language: one table of the keyboard's keys gives every code its name and back.
#include "platform/key_names.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/utf8.h"

namespace velmor {

namespace {

// One key of the US PC keyboard and the codes it gives under each modifier the language names.
struct KeyRow {
  std::string_view name;  // a named key, or the key's unshifted character
  KeyCode plain, shift, ctrl, ctrl_shift, alt, alt_shift;
};

constexpr KeyCode code(int value) { return static_cast<KeyCode>(value); }

// A character key: the character, Shift's character, then 3000/4000 plus its scan code with
// Ctrl (and Shift), 1000/7000 plus the scan code it reports with Alt (and Shift).
constexpr KeyRow printable(std::string_view name, char shifted, int scan, int alt_scan = -1) {
  const int alt = alt_scan < 0 ? scan : alt_scan;
  return KeyRow{name,
                code(static_cast<unsigned char>(name[0])),
                code(static_cast<unsigned char>(shifted)),
                code(3000 + scan),
                code(4000 + scan),
                code(1000 + alt),
                code(7000 + alt)};
}

// A key with a character code of its own that Shift does not change (Enter, Escape).
constexpr KeyRow control(std::string_view name, int character, int scan) {
  return KeyRow{name,
                code(character),
                code(character),
                code(3000 + scan),
                code(4000 + scan),
                code(1000 + scan),
                code(7000 + scan)};
}

// A key with no character: 1000 plus its scan code, another scan code with Ctrl and with Alt.
constexpr KeyRow extended(std::string_view name, int scan, int shift_scan, int ctrl_scan,
                          int alt_scan) {
  return KeyRow{name,
                code(1000 + scan),
                code(1000 + shift_scan),
                code(3000 + ctrl_scan),
                code(4000 + ctrl_scan),
                code(1000 + alt_scan),
                code(7000 + alt_scan)};
}

// Alt with the digit row reports the scan codes 120 to 131 instead of the keys' own.
constexpr std::array Keyboard{
    printable("`", '~', 41),
    printable("1", '!', 2, 120),
    printable("2", '@', 3, 121),
    printable("3", '#', 4, 122),
    printable("4", '$', 5, 123),
    printable("5", '%', 6, 124),
    printable("6", '^', 7, 125),
    printable("7", '&', 8, 126),
    printable("8", '*', 9, 127),
    printable("9", '(', 10, 128),
    printable("0", ')', 11, 129),
    printable("-", '_', 12, 130),
    printable("=", '+', 13, 131),
    printable("q", 'Q', 16),
    printable("w", 'W', 17),
    printable("e", 'E', 18),
    printable("r", 'R', 19),
    printable("t", 'T', 20),
    printable("y", 'Y', 21),
    printable("u", 'U', 22),
    printable("i", 'I', 23),
    printable("o", 'O', 24),
    printable("p", 'P', 25),
    printable("[", '{', 26),
    printable("]", '}', 27),
    printable("a", 'A', 30),
    printable("s", 'S', 31),
    printable("d", 'D', 32),
    printable("f", 'F', 33),
    printable("g", 'G', 34),
    printable("h", 'H', 35),
    printable("j", 'J', 36),
    printable("k", 'K', 37),
    printable("l", 'L', 38),
    printable(";", ':', 39),
    printable("'", '"', 40),
    printable("\\", '|', 43),
    printable("z", 'Z', 44),
    printable("x", 'X', 45),
    printable("c", 'C', 46),
    printable("v", 'V', 47),
    printable("b", 'B', 48),
    printable("n", 'N', 49),
    printable("m", 'M', 50),
    printable(",", '<', 51),
    printable(".", '>', 52),
    printable("/", '?', 53),
    control("Space", ' ', 57),
    control("Esc", keys::Escape, 1),
    control("Backspace", keys::Backspace, 14),
    control("Enter", keys::Enter, 28),
    // Shift-Tab is the back tab, a key code of its own.
    KeyRow{"Tab", keys::Tab, code(1015), code(3148), code(4148), code(1165), code(7165)},
    extended("Home", 71, 71, 119, 151),
    extended("Up", 72, 72, 141, 152),
    extended("PgUp", 73, 73, 132, 153),
    extended("Left", 75, 75, 115, 155),
    extended("Right", 77, 77, 116, 157),
    extended("End", 79, 79, 117, 159),
    extended("Down", 80, 80, 145, 160),
    extended("PgDn", 81, 81, 118, 161),
    extended("Ins", 82, 82, 146, 162),
    extended("Del", 83, 83, 147, 163),
    extended("F1", 59, 84, 94, 104),
    extended("F2", 60, 85, 95, 105),
    extended("F3", 61, 86, 96, 106),
    extended("F4", 62, 87, 97, 107),
    extended("F5", 63, 88, 98, 108),
    extended("F6", 64, 89, 99, 109),
    extended("F7", 65, 90, 100, 110),
    extended("F8", 66, 91, 101, 111),
    extended("F9", 67, 92, 102, 112),
    extended("F10", 68, 93, 103, 113),
    extended("F11", 133, 135, 137, 139),
    extended("F12", 134, 136, 138, 140),
};

enum Modifier : unsigned { Shift = 1, Ctrl = 2, Alt = 4 };

// The code of a key with modifiers; Ctrl with Alt names no key.
std::optional<KeyCode> code_with(const KeyRow& row, unsigned modifiers) {
  switch (modifiers) {
    case 0:
      return row.plain;
    case Shift:
      return row.shift;
    case Ctrl:
      return row.ctrl;
    case Ctrl | Shift:
      return row.ctrl_shift;
    case Alt:
      return row.alt;
    case Alt | Shift:
      return row.alt_shift;
    default:
      return std::nullopt;
  }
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
const KeyRow* find_row(std::string_view name) {
  for (const KeyRow& row : Keyboard) {
    if (row.name.size() > 1 ? same_letters(row.name, name)
                            : name.size() == 1 && row.name[0] == lower(name[0]))
      return &row;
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

std::string name_with(std::string_view modifiers, const KeyRow& row) {
  std::string name(modifiers);
  name += row.name;
  return name;
}

// Names that writing may run together: a number as it is typed.
bool part_of_number(std::string_view name) {
  return name.size() == 1 &&
         ((name[0] >= '0' && name[0] <= '9') || name[0] == '.' || name[0] == 'e');
}

}  // namespace

std::optional<std::string> key_name(KeyCode code) {
  for (const KeyRow& row : Keyboard)
    if (row.plain == code) return std::string(row.name);
  for (const KeyRow& row : Keyboard) {
    if (row.shift == code) {
      // "#" would start a comment, so that one is written as the key it is.
      if (row.name.size() == 1 && code != '#') return std::string(1, static_cast<char>(code));
      return name_with("Shift-", row);
    }
  }
  for (const KeyRow& row : Keyboard) {
    if (row.ctrl == code) return name_with("Ctrl-", row);
    if (row.ctrl_shift == code) return name_with("Ctrl-Shift-", row);
    if (row.alt == code) return name_with("Alt-", row);
    if (row.alt_shift == code) return name_with("Alt-Shift-", row);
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
  const KeyRow* row = find_row(key);
  if (row == nullptr) return std::nullopt;
  return code_with(*row, *modifiers);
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
