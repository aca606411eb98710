// The key decoder: escape sequences framed here, keys split by libtermkey and mapped by one table.
#include "terminal/key_decoder.h"

#include <termkey.h>

#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace velmor {

namespace {

enum class KeyKind : std::uint8_t { Char, Sym, Function };

// One physical PC key: how the terminal names it, and what the PC keyboard services report
// for it (character code and scan code) under each modifier.
struct PcKey {
  KeyKind kind;
  int id;                     // unshifted character, TermKeySym, or function key number
  int shifted_id;             // the character with Shift (Char keys), else -1
  int ctrl_byte;              // the control byte a terminal sends for Ctrl with this key, else -1
  std::uint8_t ch, shift_ch;  // character codes without and with Shift; 0 for extended keys
  std::uint8_t scan, shift_scan, ctrl_scan, alt_scan;
};

constexpr PcKey printable(char plain, char shifted, int scan, int ctrl_byte = -1,
                          int alt_scan = -1) {
  return PcKey{KeyKind::Char,
               plain,
               shifted,
               ctrl_byte,
               static_cast<std::uint8_t>(plain),
               static_cast<std::uint8_t>(shifted),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(alt_scan < 0 ? scan : alt_scan)};
}

constexpr PcKey letter(char plain, int scan) {
  return printable(plain, static_cast<char>(plain - 'a' + 'A'), scan, plain - 'a' + 1);
}

constexpr PcKey named(TermKeySym sym, int ch, int shift_ch, int scan, int shift_scan, int ctrl_scan,
                      int alt_scan) {
  return PcKey{KeyKind::Sym,
               sym,
               -1,
               -1,
               static_cast<std::uint8_t>(ch),
               static_cast<std::uint8_t>(shift_ch),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(shift_scan),
               static_cast<std::uint8_t>(ctrl_scan),
               static_cast<std::uint8_t>(alt_scan)};
}

constexpr PcKey extended(TermKeySym sym, int scan, int ctrl_scan, int alt_scan) {
  return named(sym, 0, 0, scan, scan, ctrl_scan, alt_scan);
}

constexpr PcKey function(int number, int scan, int shift_scan, int ctrl_scan, int alt_scan) {
  return PcKey{KeyKind::Function,
               number,
               -1,
               -1,
               0,
               0,
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(shift_scan),
               static_cast<std::uint8_t>(ctrl_scan),
               static_cast<std::uint8_t>(alt_scan)};
}

// The US PC keyboard. Alt with the digit row reports scan codes 120 to 131; Ctrl-2, -5, -6
// and -- are the keys terminals send 0x00, 0x1D, 0x1E and 0x1F for.
constexpr std::array PcKeys{
    printable('`', '~', 41),
    printable('1', '!', 2, -1, 120),
    printable('2', '@', 3, 0x00, 121),
    printable('3', '#', 4, -1, 122),
    printable('4', '$', 5, -1, 123),
    printable('5', '%', 6, 0x1D, 124),
    printable('6', '^', 7, 0x1E, 125),
    printable('7', '&', 8, -1, 126),
    printable('8', '*', 9, -1, 127),
    printable('9', '(', 10, -1, 128),
    printable('0', ')', 11, -1, 129),
    printable('-', '_', 12, 0x1F, 130),
    printable('=', '+', 13, -1, 131),
    letter('q', 16),
    letter('w', 17),
    letter('e', 18),
    letter('r', 19),
    letter('t', 20),
    letter('y', 21),
    letter('u', 22),
    letter('i', 23),
    letter('o', 24),
    letter('p', 25),
    printable('[', '{', 26),
    printable(']', '}', 27),
    letter('a', 30),
    letter('s', 31),
    letter('d', 32),
    letter('f', 33),
    letter('g', 34),
    letter('h', 35),
    letter('j', 36),
    letter('k', 37),
    letter('l', 38),
    printable(';', ':', 39),
    printable('\'', '"', 40),
    printable('\\', '|', 43, 0x1C),
    letter('z', 44),
    letter('x', 45),
    letter('c', 46),
    letter('v', 47),
    letter('b', 48),
    letter('n', 49),
    letter('m', 50),
    printable(',', '<', 51),
    printable('.', '>', 52),
    printable('/', '?', 53),
    printable(' ', ' ', 57),
    named(TERMKEY_SYM_ESCAPE, 27, 27, 1, 1, 1, 1),
    named(TERMKEY_SYM_BACKSPACE, 8, 8, 14, 14, 14, 14),
    named(TERMKEY_SYM_DEL, 8, 8, 14, 14, 14, 14),
    named(TERMKEY_SYM_TAB, 9, 0, 15, 15, 148, 165),
    named(TERMKEY_SYM_ENTER, 13, 13, 28, 28, 28, 28),
    extended(TERMKEY_SYM_HOME, 71, 119, 151),
    extended(TERMKEY_SYM_FIND, 71, 119, 151),
    extended(TERMKEY_SYM_UP, 72, 141, 152),
    extended(TERMKEY_SYM_PAGEUP, 73, 132, 153),
    extended(TERMKEY_SYM_LEFT, 75, 115, 155),
    extended(TERMKEY_SYM_RIGHT, 77, 116, 157),
    extended(TERMKEY_SYM_END, 79, 117, 159),
    extended(TERMKEY_SYM_SELECT, 79, 117, 159),
    extended(TERMKEY_SYM_DOWN, 80, 145, 160),
    extended(TERMKEY_SYM_PAGEDOWN, 81, 118, 161),
    extended(TERMKEY_SYM_INSERT, 82, 146, 162),
    extended(TERMKEY_SYM_DELETE, 83, 147, 163),
    function(1, 59, 84, 94, 104),
    function(2, 60, 85, 95, 105),
    function(3, 61, 86, 96, 106),
    function(4, 62, 87, 97, 107),
    function(5, 63, 88, 98, 108),
    function(6, 64, 89, 99, 109),
    function(7, 65, 90, 100, 110),
    function(8, 66, 91, 101, 111),
    function(9, 67, 92, 102, 112),
    function(10, 68, 93, 103, 113),
    function(11, 133, 135, 137, 139),
    function(12, 134, 136, 138, 140),
};

struct Pressed {
  const PcKey* key = nullptr;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

const PcKey* find_key(KeyKind kind, int id, bool* shifted) {
  for (const PcKey& k : PcKeys) {
    if (k.kind != kind) continue;
    if (k.id == id) {
      *shifted = false;
      return &k;
    }
    if (kind == KeyKind::Char && k.shifted_id == id) {
      *shifted = true;
      return &k;
    }
  }
  return nullptr;
}

const PcKey* find_ctrl_byte(int byte) {
  for (const PcKey& k : PcKeys)
    if (k.ctrl_byte == byte) return &k;
  return nullptr;
}

// The characters libtermkey reports, with Ctrl, for the C0 control bytes.
bool from_control_byte(long cp) {
  return cp == ' ' || (cp >= 'a' && cp <= 'z') || (cp >= '\\' && cp <= '_');
}

Pressed identify(const TermKeyKey& k) {
  Pressed p;
  p.shift = (k.modifiers & TERMKEY_KEYMOD_SHIFT) != 0;
  p.ctrl = (k.modifiers & TERMKEY_KEYMOD_CTRL) != 0;
  p.alt = (k.modifiers & TERMKEY_KEYMOD_ALT) != 0;
  bool shifted = false;
  switch (k.type) {
    case TERMKEY_TYPE_UNICODE: {
      const long cp = k.code.codepoint;
      if (cp < 0 || cp > 0x7E) return Pressed{};
      if (p.ctrl && from_control_byte(cp)) {
        const int byte = cp == ' ' ? 0 : static_cast<int>(cp & 0x1F);
        // BS and LF are the Backspace and Enter keys, not Ctrl-H and Ctrl-J.
        if (byte == 0x08 || byte == 0x0A) {
          p.ctrl = false;
          p.key = find_key(KeyKind::Sym, byte == 0x08 ? TERMKEY_SYM_BACKSPACE : TERMKEY_SYM_ENTER,
                           &shifted);
        } else {
          p.key = find_ctrl_byte(byte);
        }
        return p;
      }
      p.key = find_key(KeyKind::Char, static_cast<int>(cp), &shifted);
      p.shift = p.shift || shifted;
      return p;
    }
    case TERMKEY_TYPE_KEYSYM: {
      // Read as a plain int: for some malformed sequences the library leaves a value that
      // is no TermKeySym at all.
      int sym = 0;
      std::memcpy(&sym, &k.code.sym, sizeof sym);
      p.key = find_key(KeyKind::Sym, sym, &shifted);
      return p;
    }
    case TERMKEY_TYPE_FUNCTION: {
      // Terminals number modified function keys on from F13: twelve each for Shift, Ctrl,
      // Ctrl+Shift, Alt and Alt+Shift.
      const int n = k.code.number;
      if (n < 1 || n > 72) return Pressed{};
      const int group = (n - 1) / 12;
      static constexpr bool GroupShift[] = {false, true, false, true, false, true};
      static constexpr bool GroupCtrl[] = {false, false, true, true, false, false};
      static constexpr bool GroupAlt[] = {false, false, false, false, true, true};
      p.shift = p.shift || GroupShift[group];
      p.ctrl = p.ctrl || GroupCtrl[group];
      p.alt = p.alt || GroupAlt[group];
      p.key = find_key(KeyKind::Function, (n - 1) % 12 + 1, &shifted);
      return p;
    }
    default:
      return Pressed{};
  }
}

// The PC keyboard services' character and scan code, combined with the modifiers in the
// order the calculator's key reading applies them; Shift counts as the left Shift.
KeyCode key_code(const Pressed& p) {
  const PcKey& k = *p.key;
  const int s = p.alt ? k.alt_scan : p.ctrl ? k.ctrl_scan : p.shift ? k.shift_scan : k.scan;
  const int c = p.shift ? k.shift_ch : k.ch;
  int code = c != 0 ? c : 1000 + s;
  if (p.alt) code = 1000 + s;
  if (p.ctrl) code = 3000 + s;
  if (p.ctrl && p.shift) code = 4000 + s;
  if (p.ctrl && p.alt) code = 6000 + s;
  if (p.alt && p.shift) code = 7000 + s;
  return static_cast<KeyCode>(code);
}

}  // namespace

KeyDecoder::KeyDecoder(const char* terminal_type)
    : termkey_(termkey_new_abstract(
          terminal_type != nullptr ? terminal_type : "",
          TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOTERMIOS)) {
  if (termkey_ == nullptr) throw std::runtime_error("cannot set up the key decoder");
}

KeyDecoder::~KeyDecoder() { termkey_destroy(termkey_); }

void KeyDecoder::feed(std::string_view bytes) {
  for (const char c : bytes) take(static_cast<unsigned char>(c));
}

void KeyDecoder::take(unsigned char b) {
  const char c = static_cast<char>(b);
  if (mode_ == Mode::Paste) {
    take_pasted(c);
    return;
  }
  if (mode_ == Mode::X10Mouse) {
    take_x10(b);
    return;
  }
  // Non-ASCII text has no key code on this keyboard; dropping every byte from 0x80 up
  // drops whole UTF-8 characters and any invalid ones alike.
  if (b >= 0x80) return;
  if (sequence_.empty()) {
    if (b == 0x1B) {
      sequence_ = c;
      return;
    }
    push(std::string_view(&c, 1));
    return;
  }
  // An Escape always starts a new key: whatever is held is finished, so two Escapes typed
  // quickly stay two keys.
  if (b == 0x1B) {
    finish_sequence();
    sequence_ = c;
    return;
  }
  if (sequence_ == "\x1b") {
    if (b == '[' || b == 'O') {
      sequence_ += c;
      return;
    }
    // Alt with a key. The key goes to the library alone: Escape with some letters would
    // open a string (ESC P, ESC ]) that swallows the keys after it.
    sequence_.clear();
    with_alt_ = true;
    push(std::string_view(&c, 1));
    with_alt_ = false;
    return;
  }
  if (sequence_ == "\x1bO") {
    sequence_ += c;
    push(sequence_);
    sequence_.clear();
    return;
  }
  // A control sequence: parameters, then intermediates, then one final byte. Keys never use
  // intermediates (and the decoding library mishandles them) nor private markers, so such a
  // sequence is dropped unless it is a mouse report or a paste.
  if (b >= 0x40 && b <= 0x7E) {
    sequence_ += c;
    finish_control_sequence();
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    // A private marker (< = > ?) opens replies and mouse reports, never a key.
    const bool private_marker = sequence_.size() == 2 && b >= 0x3C;
    sequence_ += c;
    if (b <= 0x2F || private_marker || sequence_.size() > 64) sequence_unusable_ = true;
    return;
  }
  // A control character cuts the sequence short: it ends as it stands, then counts itself.
  finish_sequence();
  take(b);
}

namespace {

// "<b;x;y" from an SGR mouse report: three decimal numbers.
bool sgr_mouse_numbers(std::string_view text, int numbers[3]) {
  if (text.empty() || text[0] != '<') return false;
  text.remove_prefix(1);
  for (int i = 0; i < 3; ++i) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), numbers[i]);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (i < 2) {
      if (text.empty() || text[0] != ';') return false;
      text.remove_prefix(1);
    }
  }
  return text.empty();
}

// Pasted UTF-8 as screen codes: ASCII as it is, other characters as their CP437 code when
// there is one; the rest, and invalid bytes, are dropped.
std::string cp437_text(const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(length);
    for (int code = 128; code < 256; ++code)
      if (Cp437ToUnicode[code] == cp) {
        out += static_cast<char>(code);
        break;
      }
  }
  return out;
}

}  // namespace

void KeyDecoder::finish_control_sequence() {
  const std::string_view body = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  const char final_byte = sequence_.back();
  int numbers[3];
  if (sequence_ == "\x1b[M") {
    mode_ = Mode::X10Mouse;
    report_.clear();
  } else if (sequence_ == "\x1b[200~") {
    mode_ = Mode::Paste;
    pasted_.clear();
    paste_tail_.clear();
  } else if (final_byte == 'u' && body.size() >= 2 && body[0] == '?' &&
             body.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    keyboard_protocol_reply_ = true;
  } else if ((final_byte == 'M' || final_byte == 'm') && sgr_mouse_numbers(body, numbers)) {
    mouse(numbers[0], numbers[1], numbers[2], final_byte == 'm');
  } else if (!sequence_unusable_) {
    push(sequence_);
  }
  sequence_.clear();
  sequence_unusable_ = false;
}

void KeyDecoder::take_x10(unsigned char b) {
  report_ += static_cast<char>(b);
  if (report_.size() < 3) return;
  mode_ = Mode::Keys;
  const int button = static_cast<unsigned char>(report_[0]) - 32;
  const int column = static_cast<unsigned char>(report_[1]) - 32;
  const int row = static_cast<unsigned char>(report_[2]) - 32;
  // This old form tells a release only as "button 3", not which one.
  if ((button & 3) == 3 && (button & 64) == 0)
    mouse(0, column, row, true);
  else
    mouse(button, column, row, false);
}

// A mouse report: button code (64 and 65 the wheel, 32 added for motion) and the cell from 1.
void KeyDecoder::mouse(int button, int column, int row, bool release) {
  if ((button & 32) != 0 || column < 1 || row < 1) return;  // motion, or off the terminal
  const int which = button & ~(4 | 8 | 16);                 // without Shift, Alt and Ctrl
  if (which == 64 || which == 65) {
    if (!release) queue_.push_back(Decoded{which == 64 ? keys::WheelUp : keys::WheelDown});
    return;
  }
  if (which != 0) return;  // only the left button clicks
  if (!release) {
    left_pressed_ = true;
    press_row_ = row - 1;
    press_column_ = column - 1;
    return;
  }
  // A click is a press and a release on the same cell.
  if (left_pressed_ && press_row_ == row - 1 && press_column_ == column - 1)
    queue_.push_back(Decoded{keys::MouseClick, row - 1, column - 1});
  left_pressed_ = false;
}

void KeyDecoder::take_pasted(char c) {
  static constexpr std::string_view EndMarker = "\x1b[201~";
  paste_tail_ += c;
  if (paste_tail_.size() > EndMarker.size()) paste_tail_.erase(0, 1);
  if (pasted_.size() < MaxPasteBytes + EndMarker.size()) pasted_ += c;
  if (paste_tail_ != EndMarker) return;
  if (pasted_.size() >= EndMarker.size() &&
      std::string_view(pasted_).substr(pasted_.size() - EndMarker.size()) == EndMarker)
    pasted_.resize(pasted_.size() - EndMarker.size());
  end_paste();
}

void KeyDecoder::end_paste() {
  if (pasted_.size() > MaxPasteBytes) pasted_.resize(MaxPasteBytes);
  Decoded paste{keys::Paste};
  paste.text = cp437_text(pasted_);
  queue_.push_back(std::move(paste));
  pasted_.clear();
  paste_tail_.clear();
  mode_ = Mode::Keys;
}

void KeyDecoder::push(std::string_view bytes) {
  for (const char c : bytes) {
    termkey_push_bytes(termkey_, &c, 1);
    drain();
  }
}

// Takes the collected bytes as a finished key, as if nothing more had come in time.
void KeyDecoder::finish_sequence() {
  if (mode_ == Mode::Paste) end_paste();            // its end marker never came
  if (mode_ == Mode::X10Mouse) mode_ = Mode::Keys;  // a report cut short means nothing
  if (!sequence_.empty() && !sequence_unusable_) push(sequence_);
  sequence_.clear();
  sequence_unusable_ = false;
  // Forcing takes one key off the front; what stays behind may be partial again.
  while (incomplete_) {
    TermKeyKey key{};
    if (termkey_getkey_force(termkey_, &key) != TERMKEY_RES_KEY) {
      incomplete_ = false;
      break;
    }
    const Pressed p = identify(key);
    if (p.key != nullptr) queue_.push_back(Decoded{key_code(p)});
    drain();
  }
}

void KeyDecoder::drain() {
  TermKeyKey key{};
  for (;;) {
    const TermKeyResult r = termkey_getkey(termkey_, &key);
    if (r == TERMKEY_RES_KEY) {
      Pressed p = identify(key);
      p.alt = p.alt || with_alt_;
      if (p.key != nullptr) queue_.push_back(Decoded{key_code(p)});
      continue;
    }
    incomplete_ = r == TERMKEY_RES_AGAIN;
    return;
  }
}

void KeyDecoder::force() { finish_sequence(); }

std::optional<KeyCode> KeyDecoder::next() {
  if (queue_.empty()) return std::nullopt;
  Decoded d = std::move(queue_.front());
  queue_.pop_front();
  if (d.code == keys::MouseClick) {
    click_row_ = d.row;
    click_column_ = d.column;
  }
  if (d.code == keys::Paste) paste_text_ = std::move(d.text);
  return d.code;
}

}  // namespace velmor
