// The key decoder: escape sequences framed here, split into keys and mapped by one table.
#include "terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "terminal/key_sequence.h"

namespace velmor {

namespace {

// One physical PC key: how the terminal names it, and what the PC keyboard services report
// for it (character code and scan code) under each modifier.
struct PcKey {
  KeyKind kind;
  int id;                     // unshifted character, NamedKey, or function key number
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

constexpr PcKey named(NamedKey key, int ch, int shift_ch, int scan, int shift_scan, int ctrl_scan,
                      int alt_scan) {
  return PcKey{KeyKind::Named,
               static_cast<int>(key),
               -1,
               -1,
               static_cast<std::uint8_t>(ch),
               static_cast<std::uint8_t>(shift_ch),
               static_cast<std::uint8_t>(scan),
               static_cast<std::uint8_t>(shift_scan),
               static_cast<std::uint8_t>(ctrl_scan),
               static_cast<std::uint8_t>(alt_scan)};
}

constexpr PcKey extended(NamedKey key, int scan, int ctrl_scan, int alt_scan) {
  return named(key, 0, 0, scan, scan, ctrl_scan, alt_scan);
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
    named(NamedKey::Escape, 27, 27, 1, 1, 1, 1),
    named(NamedKey::Backspace, 8, 8, 14, 14, 14, 14),
    named(NamedKey::Tab, 9, 0, 15, 15, 148, 165),
    named(NamedKey::Enter, 13, 13, 28, 28, 28, 28),
    extended(NamedKey::Home, 71, 119, 151),
    extended(NamedKey::Up, 72, 141, 152),
    extended(NamedKey::PageUp, 73, 132, 153),
    extended(NamedKey::Left, 75, 115, 155),
    extended(NamedKey::Right, 77, 116, 157),
    extended(NamedKey::End, 79, 117, 159),
    extended(NamedKey::Down, 80, 145, 160),
    extended(NamedKey::PageDown, 81, 118, 161),
    extended(NamedKey::Insert, 82, 146, 162),
    extended(NamedKey::Delete, 83, 147, 163),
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

// The characters the key splitting reports, with Ctrl, for the C0 control bytes.
bool from_control_byte(long cp) {
  return cp == ' ' || (cp >= 'a' && cp <= 'z') || (cp >= '\\' && cp <= '_');
}

Pressed identify(const TerminalKey& k) {
  Pressed p;
  p.shift = k.shift;
  p.ctrl = k.ctrl;
  p.alt = k.alt;
  bool shifted = false;
  switch (k.kind) {
    case KeyKind::Char: {
      const long cp = k.id;
      if (cp < 0 || cp > 0x7E) return Pressed{};
      if (p.ctrl && from_control_byte(cp)) {
        const int byte = cp == ' ' ? 0 : static_cast<int>(cp & 0x1F);
        // BS and LF are the Backspace and Enter keys, not Ctrl-H and Ctrl-J.
        if (byte == 0x08 || byte == 0x0A) {
          p.ctrl = false;
          p.key = find_key(KeyKind::Named,
                           static_cast<int>(byte == 0x08 ? NamedKey::Backspace : NamedKey::Enter),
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
    case KeyKind::Named:
      p.key = find_key(KeyKind::Named, static_cast<int>(k.id), &shifted);
      return p;
    case KeyKind::Function: {
      // Terminals number modified function keys on from F13: twelve each for Shift, Ctrl,
      // Ctrl+Shift, Alt and Alt+Shift.
      if (k.id < 1 || k.id > 72) return Pressed{};
      const int n = static_cast<int>(k.id);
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
  }
  return Pressed{};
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

namespace {

constexpr std::string_view PasteEndMarker = "\x1b[201~";

// ESC with one of these opens a terminal string: DCS, SOS, OSC, PM, APC.
bool string_introducer(unsigned char b) {
  return b == 'P' || b == 'X' || b == ']' || b == '^' || b == '_';
}

// True when a read holds the bytes of one key and nothing more: one byte, one UTF-8
// character, Alt with a key, or one whole SS3 or control sequence.
bool one_key(std::string_view bytes) {
  if (bytes.size() == 1) return true;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead >= 0xC0) {
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (bytes.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
    return true;
  }
  if (lead != 0x1B) return false;
  if (bytes.size() == 2) return bytes[1] != '\x1b';
  if (bytes[1] == 'O') return bytes.size() == 3;
  if (bytes[1] != '[' || bytes.size() > 32) return false;
  for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
    if (bytes[i] < 0x20 || bytes[i] > 0x3F) return false;
  return bytes.back() >= 0x40 && bytes.back() <= 0x7E;
}

}  // namespace

// Whether these bytes, taken as the open paste's or string's text, would end it.
bool KeyDecoder::ends_open(std::string_view bytes) const {
  if (mode_ == Mode::Paste)
    return (paste_tail_ + std::string(bytes)).find(PasteEndMarker) != std::string::npos;
  if (string_escape_ && bytes[0] == '\\') return true;
  return bytes.find_first_of("\x07\x9c") != std::string_view::npos ||
         bytes.find("\x1b\\") != std::string_view::npos;
}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string joined;
  if (open() && stalled_) {
    if (pending_.empty() && one_key(bytes) && !ends_open(bytes)) {
      pending_ = bytes;  // perhaps a key: force() says so when nothing follows
      return;
    }
    // A burst: the stalled paste or string goes on, with the key held before it.
    stalled_ = false;
    joined = std::exchange(pending_, {}) + std::string(bytes);
    bytes = joined;
  }
  for (const char c : bytes) take(static_cast<unsigned char>(c));
}

void KeyDecoder::take(unsigned char b) {
  const char c = static_cast<char>(b);
  if (mode_ == Mode::Paste) {
    take_pasted(c);
    return;
  }
  if (mode_ == Mode::String) {
    take_string(b);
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
  // quickly stay two keys. Only right after a string introducer it may be an empty string's ST.
  if (b == 0x1B &&
      !(sequence_.size() == 2 && string_introducer(static_cast<unsigned char>(sequence_[1])))) {
    finish_sequence();
    sequence_ = c;
    return;
  }
  if (sequence_ == "\x1b") {
    if (b == '[' || b == 'O' || string_introducer(b)) {
      sequence_ += c;
      return;
    }
    // Alt with a key. The key is split alone: Escape with some letters would open a string
    // (ESC P, ESC ]) that swallows the keys after it.
    sequence_.clear();
    with_alt_ = true;
    push(std::string_view(&c, 1));
    with_alt_ = false;
    return;
  }
  if (sequence_.size() == 2 && string_introducer(static_cast<unsigned char>(sequence_[1]))) {
    // Text right after the introducer: a terminal string, not Alt with a key.
    sequence_.clear();
    mode_ = Mode::String;
    stalled_ = false;
    string_bytes_ = 0;
    string_overlong_ = false;
    string_escape_ = false;
    string_utf8_left_ = 0;
    take_string(b);
    return;
  }
  if (sequence_ == "\x1bO") {
    sequence_ += c;
    push(sequence_);
    sequence_.clear();
    return;
  }
  // A control sequence: parameters, then intermediates, then one final byte. Keys never use
  // intermediates nor private markers, so such a sequence is dropped unless it is a mouse
  // report or a paste.
  if (b >= 0x40 && b <= 0x7E) {
    sequence_ += c;
    finish_control_sequence();
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    // A private marker (< = > ?) opens replies and mouse reports, never a key.
    const bool private_marker = sequence_.size() == 2 && b >= 0x3C;
    sequence_ += c;
    if (b >= '0' && b <= '9') {
      ++parameter_digits_;
    } else if (b == ';' || b == ':') {
      parameter_digits_ = 0;
      ++parameters_;
    }
    if (b <= 0x2F || private_marker || sequence_.size() > 64) sequence_unusable_ = true;
    // Mouse reports are read apart, so only what is split into keys needs the bound.
    if (parameter_digits_ > MaxParameterDigits || parameters_ > MaxParameters)
      sequence_unusable_ = true;
    if (sequence_.size() > 64) sequence_.resize(3);  // dropped whole; no need to keep it
    return;
  }
  // A control character cuts the sequence short: it ends as it stands, then counts itself.
  finish_sequence();
  take(b);
}

// One byte of a terminal string: nothing of it is kept, it only has to be seen to end.
void KeyDecoder::take_string(unsigned char b) {
  if (string_escape_) {
    string_escape_ = false;
    end_string();
    if (b == '\\') return;  // ST
    // An Escape that starts something else ends the string unfinished.
    take(0x1B);
    take(b);
    return;
  }
  const bool utf8_st = b == 0x9C && string_utf8_left_ == 1 && string_utf8_lead_ == 0xC2;
  if (b == 0x07 || utf8_st || (b == 0x9C && string_utf8_left_ == 0)) {  // BEL, or ST as C1
    end_string();
    return;
  }
  if (b == 0x1B) {
    string_escape_ = true;
    return;
  }
  if (b >= 0xC0) {
    string_utf8_lead_ = b;
    string_utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  } else if (b >= 0x80 && string_utf8_left_ > 0) {
    --string_utf8_left_;
  } else {
    string_utf8_left_ = 0;
  }
  if (++string_bytes_ > MaxStringBytes) string_overlong_ = true;
}

void KeyDecoder::end_string() {
  mode_ = Mode::Keys;
  stalled_ = false;
  string_escape_ = false;
  string_overlong_ = false;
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
    stalled_ = false;
    pasted_.clear();
    paste_tail_.clear();
    paste_overflow_ = false;
  } else if (final_byte == 'u' && body.size() >= 2 && body[0] == '?' &&
             body.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    keyboard_protocol_reply_ = true;
  } else if ((final_byte == 'M' || final_byte == 'm') && sgr_mouse_numbers(body, numbers)) {
    mouse(numbers[0], numbers[1], numbers[2], final_byte == 'm');
  } else if (!sequence_unusable_ &&
             std::string_view("ABCDEFHPQRSZ~u").find(final_byte) != std::string_view::npos) {
    // Only the final bytes keys end with: others end reports and replies, which are no keys.
    push(sequence_);
  }
  sequence_.clear();
  sequence_unusable_ = false;
  parameter_digits_ = 0;
  parameters_ = 1;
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
    if (!release) enqueue(Decoded{which == 64 ? keys::WheelUp : keys::WheelDown});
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
    enqueue(Decoded{keys::MouseClick, row - 1, column - 1});
  left_pressed_ = false;
}

void KeyDecoder::take_pasted(char c) {
  paste_tail_ += c;
  if (paste_tail_.size() > PasteEndMarker.size()) paste_tail_.erase(0, 1);
  if (pasted_.size() < MaxPasteBytes + PasteEndMarker.size())
    pasted_ += c;
  else
    paste_overflow_ = true;
  if (paste_tail_ != PasteEndMarker) return;
  if (pasted_.size() >= PasteEndMarker.size() &&
      std::string_view(pasted_).substr(pasted_.size() - PasteEndMarker.size()) == PasteEndMarker)
    pasted_.resize(pasted_.size() - PasteEndMarker.size());
  end_paste(paste_overflow_ || pasted_.size() > MaxPasteBytes);
}

// A refused paste gives no event, only the refusal's tone: none of it is taken, as text or keys.
void KeyDecoder::end_paste(bool refused) {
  if (refused) {
    refused_ = true;
  } else {
    Decoded paste{keys::Paste};
    paste.text = cp437_text(pasted_);
    enqueue(std::move(paste));
  }
  pasted_.clear();
  pasted_.shrink_to_fit();  // a paste near the bound should not stay held after it
  paste_tail_.clear();
  paste_overflow_ = false;
  stalled_ = false;
  mode_ = Mode::Keys;
}

void KeyDecoder::enqueue(Decoded d) {
  if (queue_.size() >= MaxQueuedKeys || queued_paste_bytes_ + d.text.size() > MaxQueuedPasteBytes) {
    refused_ = true;
    return;
  }
  queued_paste_bytes_ += d.text.size();
  queue_.push_back(std::move(d));
}

void KeyDecoder::push(std::string_view bytes) {
  split_.clear();
  split_keys(bytes, with_alt_, split_);
  for (const TerminalKey& k : split_) {
    const Pressed p = identify(k);
    if (p.key != nullptr) enqueue(Decoded{key_code(p)});
  }
}

// Takes the collected bytes as a finished key, as if nothing more had come in time.
void KeyDecoder::finish_sequence() {
  if (mode_ == Mode::X10Mouse) mode_ = Mode::Keys;  // a report cut short means nothing
  if (sequence_.size() == 2 && string_introducer(static_cast<unsigned char>(sequence_[1]))) {
    // Nothing came after the introducer in time: the user typed Alt with that key.
    with_alt_ = true;
    push(std::string_view(sequence_).substr(1));
    with_alt_ = false;
  } else if (!sequence_.empty() && !sequence_unusable_) {
    push(sequence_);
  }
  sequence_.clear();
  sequence_unusable_ = false;
  parameter_digits_ = 0;
  parameters_ = 1;
}

void KeyDecoder::force() {
  if (!open()) {
    finish_sequence();
    return;
  }
  if (!stalled_) {
    if (mode_ == Mode::String && string_overlong_)
      end_string();  // no reply is this long: the pause ends it
    else
      stalled_ = true;
    return;
  }
  if (pending_.empty()) return;  // stalled, and no key has come since
  // One key came on its own after the stall and nothing followed it: the user is typing.
  if (mode_ == Mode::Paste)
    end_paste(true);
  else
    end_string();
  const std::string key = std::exchange(pending_, {});
  for (const char c : key) take(static_cast<unsigned char>(c));
  finish_sequence();  // it has waited its delay already
}

std::optional<KeyCode> KeyDecoder::next() {
  if (queue_.empty()) return std::nullopt;
  Decoded d = std::move(queue_.front());
  queue_.pop_front();
  if (d.code == keys::MouseClick) {
    click_row_ = d.row;
    click_column_ = d.column;
  }
  if (d.code == keys::Paste) {
    queued_paste_bytes_ -= d.text.size();
    paste_text_ = std::move(d.text);
  }
  return d.code;
}

}  // namespace velmor
