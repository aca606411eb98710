// Key naming: the bytes the key decoder has framed, as characters, named and function keys.
#include "keys/key_sequence.h"

#include <array>

namespace velmor {

TerminalKey character_key(long cp, bool ctrl) {
  TerminalKey k;
  k.id = cp;
  k.ctrl = ctrl;
  return k;
}

TerminalKey named_key(NamedKey key, bool shift) {
  TerminalKey k;
  k.kind = KeyKind::Named;
  k.id = static_cast<long>(key);
  k.shift = shift;
  return k;
}

TerminalKey function_key(int number) {
  TerminalKey k;
  k.kind = KeyKind::Function;
  k.id = number;
  return k;
}

// BS and LF stay Ctrl-h and Ctrl-j here: which keys those are is the keyboard's business.
TerminalKey key_of_byte(unsigned char b) {
  switch (b) {
    case 0x00:
      return character_key(' ', true);
    case 0x09:
      return named_key(NamedKey::Tab);
    case 0x0D:
      return named_key(NamedKey::Enter);
    case 0x1B:
      return named_key(NamedKey::Escape);
    case 0x7F:
      return named_key(NamedKey::Backspace);
    default:
      break;
  }
  if (b <= 0x1A) return character_key(b + 0x60, true);
  if (b <= 0x1F) return character_key(b + 0x40, true);
  return character_key(b);
}

namespace {

// The keyboard protocol's keypad keys, from 57399 on: the digits, then . / * - + Enter = , and
// the keypad's cursor keys; the last, its middle key, names nothing here.
std::optional<TerminalKey> key_of_keypad_code_point(long cp) {
  static constexpr char Characters[] = "0123456789./*-+";  // 57399 to 57413
  static constexpr NamedKey Moves[] = {NamedKey::Left,  NamedKey::Right,  NamedKey::Up,
                                       NamedKey::Down,  NamedKey::PageUp, NamedKey::PageDown,
                                       NamedKey::Home,  NamedKey::End,    NamedKey::Insert,
                                       NamedKey::Delete};  // 57417 to 57426
  const long n = cp - 57399;
  if (n >= 0 && n < 15) return character_key(Characters[n]);
  if (cp == 57414) return named_key(NamedKey::Enter);
  if (cp == 57415) return character_key('=');
  if (cp == 57416) return character_key(',');
  if (cp >= 57417 && cp <= 57426) return named_key(Moves[cp - 57417]);
  return std::nullopt;
}

// A code point named in a control sequence reads as the same byte would; one above ASCII is a
// character no PC key types, except the keypad's.
std::optional<TerminalKey> key_of_code_point(long cp) {
  if (cp >= 0 && cp < 0x80) return key_of_byte(static_cast<unsigned char>(cp));
  if (cp >= 57399 && cp <= 57427) return key_of_keypad_code_point(cp);
  return character_key(cp);
}

// The first three parameters of a control sequence; a parameter left empty is not given.
struct Parameters {
  int count = 1;
  std::array<long, 3> value{};
  std::array<bool, 3> given{};
  bool plain = true;  // digits and ';' only
};

Parameters parameters(std::string_view body) {
  constexpr long Ceiling = 100000000;  // beyond any key's number; the framing bounds digits too
  Parameters p;
  bool subparameter = false;
  for (const char c : body) {
    if (c == ';') {
      ++p.count;
      subparameter = false;
      continue;
    }
    // After ':' come the keyboard protocol's alternate keys and event type, not read here.
    if (c == ':') {
      subparameter = true;
      continue;
    }
    if (c < '0' || c > '9') {
      p.plain = false;
      continue;
    }
    const int n = p.count - 1;
    if (subparameter || n >= 3) continue;
    if (p.value[n] < Ceiling) p.value[n] = p.value[n] * 10 + (c - '0');
    p.given[n] = true;
  }
  return p;
}

// The modifier parameter is one more than its bits: 1 Shift, 2 Alt, 4 Ctrl (others, such as
// Meta and the lock keys, are no PC modifiers). Empty or 0 means none.
void add_modifiers(long modifier, TerminalKey& k) {
  if (modifier < 1) return;
  const long bits = modifier - 1;
  k.shift = k.shift || (bits & 1) != 0;
  k.alt = k.alt || (bits & 2) != 0;
  k.ctrl = k.ctrl || (bits & 4) != 0;
}

// The keys named by a final letter alone, in CSI and in SS3 forms. 'E' and 'G' (the keypad's
// middle key) have no PC code: they name no key.
std::optional<TerminalKey> key_of_letter(char final_byte) {
  switch (final_byte) {
    case 'A':
      return named_key(NamedKey::Up);
    case 'B':
      return named_key(NamedKey::Down);
    case 'C':
      return named_key(NamedKey::Right);
    case 'D':
      return named_key(NamedKey::Left);
    case 'F':
      return named_key(NamedKey::End);
    case 'H':
      return named_key(NamedKey::Home);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return function_key(final_byte - 'P' + 1);
    case 'Z':
      return named_key(NamedKey::Tab, true);
    default:
      return std::nullopt;
  }
}

// "CSI n ~": the editing keys and the function keys by the numbers terminals give them; the
// gaps (9, 10, 16, 22, 27, 30) are no keys.
std::optional<TerminalKey> key_of_tilde_number(long n) {
  struct Numbered {
    long number;
    bool is_function;
    int id;
  };
  static constexpr Numbered Table[] = {
      {1, false, static_cast<int>(NamedKey::Home)},
      {2, false, static_cast<int>(NamedKey::Insert)},
      {3, false, static_cast<int>(NamedKey::Delete)},
      {4, false, static_cast<int>(NamedKey::End)},
      {5, false, static_cast<int>(NamedKey::PageUp)},
      {6, false, static_cast<int>(NamedKey::PageDown)},
      {7, false, static_cast<int>(NamedKey::Home)},
      {8, false, static_cast<int>(NamedKey::End)},
      {11, true, 1},
      {12, true, 2},
      {13, true, 3},
      {14, true, 4},
      {15, true, 5},
      {17, true, 6},
      {18, true, 7},
      {19, true, 8},
      {20, true, 9},
      {21, true, 10},
      {23, true, 11},
      {24, true, 12},
      {25, true, 13},
      {26, true, 14},
      {28, true, 15},
      {29, true, 16},
      {31, true, 17},
      {32, true, 18},
      {33, true, 19},
      {34, true, 20},
  };
  for (const Numbered& entry : Table) {
    if (entry.number != n) continue;
    return entry.is_function ? function_key(entry.id) : named_key(static_cast<NamedKey>(entry.id));
  }
  return std::nullopt;
}

}  // namespace

std::optional<TerminalKey> key_of_csi(std::string_view body, char final_byte) {
  const Parameters p = parameters(body);
  std::optional<TerminalKey> k;
  long modifier = p.given[1] ? p.value[1] : 0;
  if (final_byte == 'u') {
    // The keyboard protocol: code point, then modifiers.
    if (!p.given[0] || !p.plain) return std::nullopt;
    k = key_of_code_point(p.value[0]);
  } else if (final_byte == '~') {
    if (!p.given[0] || !p.plain) return std::nullopt;
    if (p.value[0] == 27) {
      // "CSI 27 ; modifiers ; code point ~": a modified character the other way round.
      if (!p.given[2]) return std::nullopt;
      k = key_of_code_point(p.value[2]);
    } else {
      k = key_of_tilde_number(p.value[0]);
    }
  } else if (final_byte == '$' || final_byte == '^' || final_byte == '@') {
    // rxvt's editing and function keys with Shift, Ctrl, or both, in place of the '~'.
    if (!p.given[0] || !p.plain || p.count != 1) return std::nullopt;
    k = key_of_tilde_number(p.value[0]);
    modifier = final_byte == '$' ? 2 : final_byte == '^' ? 5 : 6;
  } else {
    if (!p.plain) return std::nullopt;
    k = key_of_letter(final_byte);
  }
  if (k) add_modifiers(modifier, *k);
  return k;
}

std::optional<TerminalKey> key_of_ss3(std::string_view body, char final_byte) {
  const Parameters p = parameters(body);
  if (!p.plain) return std::nullopt;
  std::optional<TerminalKey> k = key_of_letter(final_byte);
  // "SS3 2 P", or "SS3 1 ; 2 P": the modifier is the last number given.
  const long modifier = p.given[1] ? p.value[1] : p.given[0] ? p.value[0] : 0;
  if (k) add_modifiers(modifier, *k);
  return k;
}

}  // namespace velmor
