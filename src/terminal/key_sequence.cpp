// Key splitting: the bytes the key decoder has framed, as characters, named and function keys.
#include "terminal/key_sequence.h"

#include <array>

namespace velmor {

namespace {

TerminalKey character(long cp, bool ctrl = false) {
  TerminalKey k;
  k.id = cp;
  k.ctrl = ctrl;
  return k;
}

TerminalKey named(NamedKey key) {
  TerminalKey k;
  k.kind = KeyKind::Named;
  k.id = static_cast<long>(key);
  return k;
}

TerminalKey function(int number) {
  TerminalKey k;
  k.kind = KeyKind::Function;
  k.id = number;
  return k;
}

// A C0 control byte is its character with Ctrl (0x01 Ctrl-a, 0x1C Ctrl-\, 0x00 Ctrl-space),
// except the four that are keys of their own. BS and LF stay Ctrl-h and Ctrl-j here: which
// keys those are is the keyboard's business.
TerminalKey key_of_byte(unsigned char b) {
  switch (b) {
    case 0x00:
      return character(' ', true);
    case 0x09:
      return named(NamedKey::Tab);
    case 0x0D:
      return named(NamedKey::Enter);
    case 0x1B:
      return named(NamedKey::Escape);
    case 0x7F:
      return named(NamedKey::Backspace);
    default:
      break;
  }
  if (b <= 0x1A) return character(b + 0x60, true);
  if (b <= 0x1F) return character(b + 0x40, true);
  return character(b);
}

// A code point named in a control sequence reads as the same byte would; one above ASCII (a C1
// control included) is a character no PC key types.
TerminalKey key_of_code_point(long cp) {
  return cp >= 0 && cp < 0x80 ? key_of_byte(static_cast<unsigned char>(cp)) : character(cp);
}

// The first three parameters of a control sequence; a parameter left empty is not given.
struct Parameters {
  int count = 1;
  std::array<long, 3> value{};
  std::array<bool, 3> given{};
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
    // A private byte (< = > ?) inside a parameter carries nothing a key needs.
    if (c < '0' || c > '9') continue;
    const int n = p.count - 1;
    if (subparameter || n >= 3) continue;
    if (p.value[n] < Ceiling) p.value[n] = p.value[n] * 10 + (c - '0');
    p.given[n] = true;
  }
  return p;
}

// The modifier parameter is one more than its bits: 1 Shift, 2 Alt, 4 Ctrl (others, such as
// Meta and the lock keys, are no PC modifiers). Empty or 0 means none.
void add_modifiers(const Parameters& p, TerminalKey& k) {
  if (!p.given[1] || p.value[1] < 1) return;
  const long bits = p.value[1] - 1;
  k.shift = k.shift || (bits & 1) != 0;
  k.alt = k.alt || (bits & 2) != 0;
  k.ctrl = k.ctrl || (bits & 4) != 0;
}

// The keys named by a final letter alone, in CSI and in SS3 forms. 'E' (the keypad's middle
// key) has no PC code: it names no key.
bool key_of_letter(char final_byte, TerminalKey& k) {
  switch (final_byte) {
    case 'A':
      k = named(NamedKey::Up);
      return true;
    case 'B':
      k = named(NamedKey::Down);
      return true;
    case 'C':
      k = named(NamedKey::Right);
      return true;
    case 'D':
      k = named(NamedKey::Left);
      return true;
    case 'F':
      k = named(NamedKey::End);
      return true;
    case 'H':
      k = named(NamedKey::Home);
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      k = function(final_byte - 'P' + 1);
      return true;
    case 'Z':
      k = named(NamedKey::Tab);
      k.shift = true;
      return true;
    default:
      return false;
  }
}

// "CSI n ~": the editing keys and the function keys by the numbers terminals give them; the
// gaps (9, 10, 16, 22, 27, 30) are no keys.
bool key_of_tilde_number(long n, TerminalKey& k) {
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
    k = entry.is_function ? function(entry.id) : named(static_cast<NamedKey>(entry.id));
    return true;
  }
  return false;
}

// A whole control sequence: "\x1b[" parameters and one final byte.
bool key_of_control_sequence(std::string_view body, char final_byte, TerminalKey& k) {
  const Parameters p = parameters(body);
  if (final_byte == 'u') {
    // The keyboard protocol: code point, then modifiers.
    if (!p.given[0]) return false;
    k = key_of_code_point(p.value[0]);
  } else if (final_byte == '~') {
    if (!p.given[0]) return false;
    if (p.value[0] == 27) {
      // "CSI 27 ; modifiers ; code point ~": a modified character the other way round.
      if (!p.given[2]) return false;
      k = key_of_code_point(p.value[2]);
    } else if (!key_of_tilde_number(p.value[0], k)) {
      return false;
    }
  } else if (!key_of_letter(final_byte, k)) {
    return false;
  }
  add_modifiers(p, k);
  return true;
}

// "\x1bO" and one byte: the keypad in application mode and the SS3 forms of the cursor and
// F1-F4 keys.
bool key_of_ss3(unsigned char final_byte, TerminalKey& k) {
  static constexpr std::string_view KeypadCharacters = "*+,-./0123456789";  // 'j' to 'y'
  if (final_byte == 'M') {
    k = named(NamedKey::Enter);
    return true;
  }
  if (final_byte == 'X') {
    k = character('=');
    return true;
  }
  if (final_byte >= 'j' && final_byte <= 'y') {
    k = character(KeypadCharacters[final_byte - 'j']);
    return true;
  }
  return key_of_letter(final_byte, k);
}

void split(std::string_view bytes, std::vector<TerminalKey>& out) {
  if (bytes.empty()) return;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead != 0x1B || bytes.size() == 1) {
    for (const char c : bytes) out.push_back(key_of_byte(static_cast<unsigned char>(c)));
    return;
  }
  TerminalKey k;
  const auto last = static_cast<unsigned char>(bytes.back());
  if (bytes[1] == 'O' && bytes.size() == 3) {
    if (key_of_ss3(last, k)) {
      out.push_back(k);
    } else if (last != 'E') {
      // No keypad sends this: it was Alt-O, and then a key of its own.
      out.push_back(character('O'));
      out.back().alt = true;
      out.push_back(key_of_byte(last));
    }
    return;
  }
  if (bytes[1] == '[' && bytes.size() >= 3 && last >= 0x40 && last <= 0x7E) {
    if (key_of_control_sequence(bytes.substr(2, bytes.size() - 3), static_cast<char>(last), k))
      out.push_back(k);
    return;
  }
  // Cut short ("\x1bO", "\x1b[12"): Alt with the second byte, then the rest as typed.
  out.push_back(character(static_cast<unsigned char>(bytes[1])));
  out.back().alt = true;
  for (const char c : bytes.substr(2)) out.push_back(key_of_byte(static_cast<unsigned char>(c)));
}

}  // namespace

void split_keys(std::string_view bytes, bool alt, std::vector<TerminalKey>& out) {
  const std::size_t first = out.size();
  split(bytes, out);
  if (alt)
    for (std::size_t i = first; i < out.size(); ++i) out[i].alt = true;
}

}  // namespace velmor
