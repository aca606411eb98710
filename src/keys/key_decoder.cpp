// The key decoder's framing: where each key, report, paste and terminal string begins and ends.
#include "keys/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "keys/pc_keyboard.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace velmor {

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr std::string_view PasteStart = "\x1b[200~";
constexpr std::string_view PasteEndMarker = "\x1b[201~";

// ESC with one of these opens a terminal string: DCS, SOS, OSC, PM, APC.
bool string_introducer(unsigned char b) {
  return b == 'P' || b == 'X' || b == ']' || b == '^' || b == '_';
}

bool final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// How far held bytes are a reply to one of the program's own queries: the keyboard protocol's
// flags ("CSI ? flags u"), a mode's state ("CSI ? mode ; state $ y") or the device attributes
// ("CSI ? 62 ; 22 c"). Begun: they may still become one.
enum class Reply : std::uint8_t { None, Begun, Whole };

Reply query_reply(std::string_view in) {
  std::size_t i = 1;
  if (static_cast<unsigned char>(in[0]) != 0x9B) {
    if (in[0] != '\x1b') return Reply::None;
    if (in.size() < 2) return Reply::Begun;
    if (in[1] != '[') return Reply::None;
    i = 2;
  }
  if (in.size() == i) return Reply::Begun;
  if (in[i] != '?') return Reply::None;
  for (++i; i < in.size(); ++i) {
    const char c = in[i];
    if (i >= KeyDecoder::MaxSequenceBytes) return Reply::None;
    if ((c >= '0' && c <= '9') || c == ';') continue;
    if (c == 'u' || c == 'c') return Reply::Whole;
    if (c != '$') return Reply::None;
    if (i + 1 == in.size()) return Reply::Begun;
    return in[i + 1] == 'y' ? Reply::Whole : Reply::None;
  }
  return Reply::Begun;
}

// A byte that no terminal string holds: a C0 control other than the BEL and ESC that may end
// it, or DEL (no reply sends one; typed, it is Backspace).
bool foreign_to_string(unsigned char b) {
  return (b < 0x20 && b != 0x07 && b != 0x1B) || b == 0x7F;
}

// The screen code of a character, or 0 when the screen has none for it.
std::uint8_t screen_code(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
  for (int code = 128; code < 256; ++code)
    if (Cp437ToUnicode[code] == cp) return static_cast<std::uint8_t>(code);
  return 0;
}

}  // namespace

std::string cp437_text(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t length = read_utf8(utf8, i, &cp);
    if (length == 0) {
      ++i;
      continue;
    }
    i += length;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const std::uint8_t code = screen_code(cp); code != 0) {
      out += static_cast<char>(code);
    }
  }
  return out;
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

// Parameters that no key sends: too many, or one of too many digits.
bool oversized_parameters(std::string_view body) {
  std::size_t digits = 0;
  int count = 1;
  for (const char c : body) {
    if (c == ';' || c == ':') {
      digits = 0;
      if (++count > KeyDecoder::MaxParameters) return true;
    } else if (c >= '0' && c <= '9' && ++digits > KeyDecoder::MaxParameterDigits) {
      return true;
    }
  }
  return false;
}

// True when a read holds the bytes of one key and nothing more: one byte, one character,
// Alt with a key, or one whole SS3 or control sequence.
bool one_key(std::string_view bytes) {
  if (bytes.size() == 1) return true;
  char32_t cp = 0;
  if (read_utf8(bytes, 0, &cp) == bytes.size()) return true;
  if (static_cast<unsigned char>(bytes[0]) != Esc) return false;
  if (bytes[1] == '\x1b') return false;
  if (bytes.size() == 2 || read_utf8(bytes, 1, &cp) == bytes.size() - 1) return true;
  if (bytes[1] == 'O') return bytes.size() == 3;
  if (bytes[1] != '[' || bytes.size() > 32) return false;
  for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
    if (bytes[i] < 0x20 || bytes[i] > 0x3F) return false;
  return final_byte(static_cast<unsigned char>(bytes.back())) || bytes.back() == '$';
}

}  // namespace

KeyDecoder::Parsed KeyDecoder::need_more() {
  Parsed p;
  p.step = Parsed::Step::NeedMore;
  return p;
}

// A begun sequence that a byte which cannot continue it cuts short: its introducer, "ESC [" or
// "ESC O", was typed as Alt with that key, and the bytes after it are read again. An 8-bit
// introducer is no key.
KeyDecoder::Parsed KeyDecoder::interrupted(std::string_view in, std::size_t start) {
  Parsed p;
  p.step = Parsed::Step::Done;
  p.length = start;
  p.interrupted = true;
  if (start == 2) {
    p.key = key_of_byte(static_cast<unsigned char>(in[1]));
    p.key->alt = true;
  }
  return p;
}

int KeyDecoder::silence_ms() const { return std::max(QuietSpellMs, setup_.escape_delay_ms); }

int KeyDecoder::hold_ms() const {
  if (open())
    return !stalled_ && !(mode_ == Mode::String && string_bytes_ > MaxStringBytes)
               ? silence_ms()
               : setup_.escape_delay_ms;
  // Only Escapes held: whether they are keys is the escape delay's to decide.
  if (!held_.empty() && held_.find_first_not_of('\x1b') == std::string::npos)
    return setup_.escape_delay_ms;
  return silence_ms();
}

// Whether these bytes, taken as the open paste's or string's text, would end it.
bool KeyDecoder::ends_open(std::string_view bytes) const {
  if (mode_ == Mode::Paste)
    return (paste_tail_ + std::string(bytes)).find(PasteEndMarker) != std::string::npos;
  if (string_escape_ && bytes[0] == '\\') return true;
  return bytes.find_first_of("\x07\x9c") != std::string_view::npos ||
         bytes.find("\x1b\\") != std::string_view::npos;
}

// Whether these bytes may be the start of the open paste's or string's end: then they are its
// text, not a key typed after it.
bool KeyDecoder::may_end_open(std::string_view bytes) const {
  if (mode_ == Mode::Paste) return PasteEndMarker.substr(0, bytes.size()) == bytes;
  return bytes == "\x1b";
}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string joined;
  if (open() && stalled_) {
    if (pending_.empty() && one_key(bytes) && !ends_open(bytes) && !may_end_open(bytes)) {
      pending_ = bytes;  // perhaps a key: force() says so when nothing follows
      return;
    }
    // A burst: the stalled paste or string goes on, with the key held before it.
    stalled_ = false;
    joined = std::exchange(pending_, {}) + std::string(bytes);
    bytes = joined;
  }
  held_.append(bytes);
  frame(false);
}

// Frames the held bytes as far as they go. complete: nothing more is coming for them, so a
// frame begun is taken as it stands.
void KeyDecoder::frame(bool complete) {
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(at);
    if (mode_ == Mode::Paste) {
      at += take_pasted(rest);
      continue;
    }
    if (mode_ == Mode::String) {
      // A string cut short gives back the bytes that are to be read again as input.
      std::string again;
      at += take_string(rest, &again);
      held_.insert(at, again);
      continue;
    }
    if (mode_ == Mode::Overlong) {
      at += skip_overlong(rest);
      continue;
    }
    Parsed p = parse(rest, complete);
    if (p.step != Parsed::Step::Done) break;
    at += p.length;
    if (p.key) enqueue_key(*p.key, p.typed);
    if (p.refused) refused_ = true;
    if (p.event) enqueue(std::move(*p.event));
    if (p.opens != Mode::Keys) begin(p);
  }
  held_.erase(0, at);
}

void KeyDecoder::enqueue_key(const TerminalKey& key, std::uint8_t typed) {
  KeyCode code = pc_key_code(key);
  if (code == 0) code = typed;  // a character outside ASCII that is no Alt key
  if (code != 0) enqueue(InputEvent::of_key(code, typed));
}

KeyDecoder::Parsed KeyDecoder::parse(std::string_view in, bool complete) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const auto done = [](std::size_t n) {
    Parsed p;
    p.step = Parsed::Step::Done;
    p.length = n;
    return p;
  };
  if (lead == Esc || (lead >= 0x80 && lead <= 0x9F)) {
    // A reply to the program's own queries comes first, whatever key string shares its start;
    // then the terminal's own strings and the alternate forms.
    const Reply reply = query_reply(in);
    if (reply == Reply::Begun && !complete) return need_more();
    if (reply != Reply::Whole) {
      const KeyStrings::Found found = setup_.strings.match(in);
      if (found.match == KeyStrings::Match::Whole) {
        Parsed p = done(found.length);
        p.key = found.key;
        return p;
      }
      if (found.match == KeyStrings::Match::Prefix && !complete) return need_more();
    }
  }
  if (lead == Esc) return parse_escape(in, complete);
  if (lead >= 0x80 && lead <= 0x9F) {
    // C1 controls: the 8-bit forms of CSI, SS3 and the string introducers. In UTF-8 they
    // cannot be part of a character here, since a lead byte would have taken them.
    if (lead == 0x9B) return parse_control_sequence(in, 1, complete);
    if (lead == 0x8F) return parse_ss3(in, 1, complete);
    Parsed p = done(1);
    if (string_introducer(static_cast<unsigned char>(lead - 0x40))) p.opens = Mode::String;
    return p;  // a string cut short gives back only its bytes: this introducer is no key
  }
  if (lead >= 0x80) return parse_character(in, complete);
  Parsed p = done(1);
  p.key = key_of_byte(lead);
  return p;
}

KeyDecoder::Parsed KeyDecoder::parse_escape(std::string_view in, bool complete) {
  Parsed p;
  p.step = Parsed::Step::Done;
  if (in.size() == 1) {
    if (!complete) return need_more();
    p.length = 1;
    p.key = named_key(NamedKey::Escape);
    return p;
  }
  const auto second = static_cast<unsigned char>(in[1]);
  if (second == Esc) {
    // Escape before a sequence is Alt with its key (Alt-Up in rxvt); two Escapes typed are two.
    if (in.size() == 2 && !complete) return need_more();
    if (in.size() > 2 && (in[2] == '[' || in[2] == 'O')) {
      Parsed inner = parse(in.substr(1), complete);
      if (inner.step == Parsed::Step::NeedMore) return inner;
      if (!inner.event && inner.opens == Mode::Keys && !inner.interrupted) {
        inner.length += 1;
        if (inner.key) inner.key->alt = true;
        return inner;
      }
    }
    p.length = 1;
    p.key = named_key(NamedKey::Escape);
    return p;
  }
  if (in.size() == 2 && (second == '[' || second == 'O' || string_introducer(second))) {
    // Nothing came after the introducer for a whole silence: the user typed Alt with that key.
    if (!complete) return need_more();
    p.length = 2;
    p.key = key_of_byte(second);
    p.key->alt = true;
    return p;
  }
  if (second == '[') return parse_control_sequence(in, 2, complete);
  if (second == 'O') return parse_ss3(in, 2, complete);
  if (string_introducer(second)) {
    p.length = 2;
    p.opens = Mode::String;
    p.introducer = key_of_byte(second);
    p.introducer->alt = true;
    return p;
  }
  if (second >= 0x80) {
    // Alt with a character outside ASCII: the whole character goes with the Escape, and it
    // has no code here.
    const std::size_t length = setup_.utf8 ? utf8_length_of_lead(second) : 1;
    if (length == 0) {
      p.length = 1;  // no character: the Escape alone, then the byte for itself
      p.key = named_key(NamedKey::Escape);
      return p;
    }
    if (in.size() < 1 + length) {
      if (!complete) return need_more();
      p.length = in.size();
      return p;
    }
    char32_t cp = 0;
    // A byte that cannot continue the character is read again for itself.
    p.length = read_utf8(in, 1, &cp) == length ? 1 + length : 2;
    return p;
  }
  p.length = 2;
  p.key = key_of_byte(second);
  p.key->alt = true;
  return p;
}

KeyDecoder::Parsed KeyDecoder::parse_control_sequence(std::string_view in, std::size_t start,
                                                      bool complete) {
  Parsed p;
  p.step = Parsed::Step::Done;
  const auto need = [&](std::size_t bytes) {
    if (!complete) return need_more();
    Parsed dropped;  // cut short by a silence: nothing
    dropped.step = Parsed::Step::Done;
    dropped.length = std::min(bytes, in.size());
    return dropped;
  };
  if (in.size() == start) return need(start + 1);
  if (in[start] == 'M') {
    // An old-style mouse report: three bytes after it, whatever they are.
    if (in.size() < start + 4) return need(start + 4);
    const int button = static_cast<unsigned char>(in[start + 1]) - 32;
    const int column = static_cast<unsigned char>(in[start + 2]) - 32;
    const int row = static_cast<unsigned char>(in[start + 3]) - 32;
    p.length = start + 4;
    // This old form tells a release only as "button 3", not which one.
    if ((button & 3) == 3 && (button & 64) == 0)
      p.event = mouse(0, column, row, true);
    else
      p.event = mouse(button, column, row, false);
    return p;
  }
  if (in[start] == '[') {
    // The Linux console's "ESC [ [" and a letter: its own strings named it if it is a key.
    if (in.size() < start + 2) return need(start + 2);
    if (!final_byte(static_cast<unsigned char>(in[start + 1]))) return interrupted(in, start);
    p.length = start + 2;
    return p;
  }
  bool digits_only = true;
  for (std::size_t i = start; i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    // rxvt ends its modified keys with '$', which is otherwise an intermediate byte.
    if (final_byte(b) || (b == '$' && digits_only && i > start))
      return finish_control_sequence(in.substr(start, i - start), static_cast<char>(b), i + 1);
    if (b >= 0x20 && b <= 0x3F) {
      digits_only = digits_only && b >= '0' && b <= '9';
      if (i + 1 >= MaxSequenceBytes) {
        p.length = i + 1;
        p.opens = Mode::Overlong;
        return p;
      }
      continue;
    }
    // A control byte or one from 0x80 up cuts the sequence short.
    return interrupted(in, start);
  }
  return need(in.size());
}

KeyDecoder::Parsed KeyDecoder::finish_control_sequence(std::string_view body, char final,
                                                       std::size_t length) {
  Parsed p;
  p.step = Parsed::Step::Done;
  p.length = length;
  int numbers[3];
  if (body == PasteStart.substr(2, 3) && final == '~') {
    p.opens = Mode::Paste;
  } else if (final == 'u' && body.size() >= 2 && body[0] == '?' &&
             body.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    keyboard_protocol_reply_ = true;
  } else if (final == 'y' && body.substr(0, 6) == "?1036;" && body.back() == '$') {
    // The state of the mode that sends Escape before an Alt key: 1 set, 3 set for good.
    const std::string_view state = body.substr(6, body.size() - 7);
    alt_sends_escape_ = state == "1" || state == "3";
  } else if ((final == 'M' || final == 'm') && sgr_mouse_numbers(body, numbers)) {
    p.event = mouse(numbers[0], numbers[1], numbers[2], final == 'm');
  } else if (!oversized_parameters(body)) {
    // Replies and reports carry private markers or intermediates: they name no key.
    p.key = key_of_csi(body, final);
  }
  return p;
}

KeyDecoder::Parsed KeyDecoder::parse_ss3(std::string_view in, std::size_t start, bool complete) {
  constexpr std::size_t MaxModifierBytes = 8;
  Parsed p;
  p.step = Parsed::Step::Done;
  for (std::size_t i = start; i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (final_byte(b)) {
      p.length = i + 1;
      p.key = key_of_ss3(in.substr(start, i - start), static_cast<char>(b));
      return p;
    }
    if ((b >= '0' && b <= '9') || b == ';') {
      if (i - start < MaxModifierBytes) continue;
      p.length = i;  // no SS3 form: dropped, and the byte counts for itself
      return p;
    }
    return interrupted(in, start);
  }
  if (!complete) return need_more();
  p.length = in.size();
  return p;
}

// A character from 0x80 up. A terminal that sets the eighth bit for Meta sends U+00A0 to
// U+00FF (in a one-byte locale the bytes themselves) for Alt with the key of the low 7 bits;
// one that has said it sends Escape for Alt sends them only for the characters.
KeyDecoder::Parsed KeyDecoder::parse_character(std::string_view in, bool complete) {
  Parsed p;
  p.step = Parsed::Step::Done;
  char32_t cp = static_cast<unsigned char>(in[0]);
  if (setup_.utf8) {
    const std::size_t length = utf8_length_of_lead(static_cast<unsigned char>(in[0]));
    if (length == 0) {
      p.length = 1;  // no character starts here
      return p;
    }
    if (in.size() < length) {
      if (!complete) return need_more();
      p.length = in.size();
      return p;
    }
    p.length = read_utf8(in, 0, &cp);
    if (p.length == 0) {
      p.length = 1;  // malformed: the next byte is looked at afresh
      return p;
    }
  } else {
    p.length = 1;
  }
  p.typed = screen_code(cp);
  if (cp >= 0xA0 && cp <= 0xFF && eighth_bit_is_alt()) {
    p.key = key_of_byte(static_cast<unsigned char>(cp - 0x80));
    p.key->alt = true;
  } else if (p.typed != 0) {
    p.key = character_key(static_cast<long>(cp));  // no key code: the character alone
  } else {
    p.refused = true;  // no key and no glyph: nothing here can take it
  }
  return p;
}

// A mouse report: button code (64 and 65 the wheel, 32 added for motion) and the cell from 1.
std::optional<InputEvent> KeyDecoder::mouse(int button, int column, int row, bool release) {
  if ((button & 32) != 0 || column < 1 || row < 1) return std::nullopt;  // motion, or off it
  const int which = button & ~(4 | 8 | 16);  // without Shift, Alt and Ctrl
  if (which == 64 || which == 65) {
    if (release) return std::nullopt;
    return InputEvent::wheel_turn(which == 64 ? -1 : 1);
  }
  if (which == 1) {
    // The middle button pastes the primary selection: a press and its release, anywhere.
    if (!release) middle_pressed_ = true;
    if (!release || !std::exchange(middle_pressed_, false)) return std::nullopt;
    return InputEvent::middle_click();
  }
  if (which != 0) return std::nullopt;  // only the left button clicks
  const ScreenPosition at{row - 1, column - 1};
  if (!release) {
    pressed_ = at;
    return std::nullopt;
  }
  // A click is a press and a release on the same cell.
  const std::optional<ScreenPosition> pressed = std::exchange(pressed_, std::nullopt);
  if (!pressed || pressed->row != at.row || pressed->column != at.column) return std::nullopt;
  return InputEvent::click(at);
}

void KeyDecoder::begin(const Parsed& opening) {
  mode_ = opening.opens;
  stalled_ = false;
  string_introducer_ = opening.introducer;
  string_text_.clear();
  string_replayable_ = mode_ == Mode::String;
  pasted_.clear();
  paste_tail_.clear();
  paste_overflow_ = false;
  string_bytes_ = 0;
  string_escape_ = false;
  string_utf8_left_ = 0;
}

std::size_t KeyDecoder::take_pasted(std::string_view bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size() && mode_ == Mode::Paste) {
    const char c = bytes[taken++];
    paste_tail_ += c;
    if (paste_tail_.size() > PasteEndMarker.size()) paste_tail_.erase(0, 1);
    if (pasted_.size() < MaxPasteBytes + PasteEndMarker.size())
      pasted_ += c;
    else
      paste_overflow_ = true;
    if (paste_tail_ != PasteEndMarker) continue;
    if (pasted_.size() >= PasteEndMarker.size() &&
        std::string_view(pasted_).substr(pasted_.size() - PasteEndMarker.size()) == PasteEndMarker)
      pasted_.resize(pasted_.size() - PasteEndMarker.size());
    end_paste(paste_overflow_ || pasted_.size() > MaxPasteBytes);
  }
  return taken;
}

// A refused paste gives no event, only the refusal's tone: none of it is taken, as text or keys.
void KeyDecoder::end_paste(bool refused) {
  if (refused)
    refused_ = true;
  else
    enqueue(InputEvent::paste(cp437_text(pasted_)));
  pasted_.clear();
  pasted_.shrink_to_fit();  // a paste near the bound should not stay held after it
  paste_tail_.clear();
  paste_overflow_ = false;
  stalled_ = false;
  mode_ = Mode::Keys;
}

// Bytes of a terminal string, up to its end. Returns the bytes taken; where a byte that no
// string holds cuts it short, that byte is not taken and *again is what is to be read before
// it: Alt with the introducer is queued, and the string's bytes come back as input.
std::size_t KeyDecoder::take_string(std::string_view bytes, std::string* again) {
  std::size_t taken = 0;
  while (taken < bytes.size() && mode_ == Mode::String) {
    const auto b = static_cast<unsigned char>(bytes[taken]);
    if (string_escape_) {
      if (b == '\\') {  // ST
        end_string();
        return taken + 1;
      }
      // The Escape starts something else: it is read again, after the string's bytes.
      cut_string(again);
      *again += '\x1b';
      return taken;
    }
    const bool continues_utf8 = b >= 0x80 && b <= 0xBF && string_utf8_left_ > 0;
    const bool utf8_st = b == 0x9C && string_utf8_left_ == 1 && string_utf8_lead_ == 0xC2;
    if (b == 0x07 || utf8_st || (b == 0x9C && string_utf8_left_ == 0)) {  // BEL, or ST as C1
      end_string();
      return taken + 1;
    }
    // So is a C1 control that is no part of a UTF-8 character.
    if (foreign_to_string(b) || (b >= 0x80 && b <= 0x9F && !continues_utf8)) {
      cut_string(again);
      return taken;
    }
    ++taken;
    if (b == Esc) {
      string_escape_ = true;
      continue;
    }
    keep_string_byte(b);
  }
  return taken;
}

void KeyDecoder::keep_string_byte(unsigned char b) {
  const std::size_t length = utf8_length_of_lead(b);
  if (b >= 0xC0 && length > 1) {
    string_utf8_lead_ = b;
    string_utf8_left_ = length - 1;
  } else if (b >= 0x80 && string_utf8_left_ > 0) {
    --string_utf8_left_;
  } else {
    string_utf8_left_ = 0;
  }
  ++string_bytes_;
  if (!string_replayable_) return;
  if (string_bytes_ > MaxStringBytes) {
    // Longer than any reply, but no keys either: what is kept is let go.
    string_replayable_ = false;
    std::string().swap(string_text_);
    return;
  }
  string_text_ += static_cast<char>(b);
}

// A control character has cut the string short. While it may have been typed, it was: Alt
// with its introducer is the key, and its bytes are read again. One that a silence stalled,
// or that grew past any reply, is dropped.
void KeyDecoder::cut_string(std::string* again) {
  if (string_replayable_) {
    if (string_introducer_) enqueue_key(*string_introducer_, 0);
    *again = std::move(string_text_);
  }
  end_string();
}

void KeyDecoder::end_string() {
  mode_ = Mode::Keys;
  stalled_ = false;
  string_escape_ = false;
  string_replayable_ = false;
  std::string().swap(string_text_);
}

// The rest of an overlong control sequence, up to its final byte; a control byte, or one from
// 0x80 up, ends it too and counts for itself.
std::size_t KeyDecoder::skip_overlong(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b <= 0x3F) continue;
    mode_ = Mode::Keys;
    return final_byte(b) ? i + 1 : i;
  }
  return bytes.size();
}

void KeyDecoder::enqueue(InputEvent event) {
  if (queue_.size() >= MaxQueuedKeys ||
      queued_paste_bytes_ + event.text.size() > MaxQueuedPasteBytes) {
    refused_ = true;
    return;
  }
  queued_paste_bytes_ += event.text.size();
  queue_.push_back(std::move(event));
}

void KeyDecoder::force() {
  if (!open()) {
    if (mode_ == Mode::Overlong) mode_ = Mode::Keys;  // a silence ends it, dropped
    frame(true);
    return;
  }
  if (!stalled_) {
    if (mode_ == Mode::String && string_bytes_ > MaxStringBytes) {
      end_string();  // no reply is this long: the pause ends it
    } else {
      stalled_ = true;
      // What a silence ended was no typing: a string is dropped, never read again as keys.
      string_replayable_ = false;
      std::string().swap(string_text_);
    }
    return;
  }
  if (pending_.empty()) return;  // stalled, and no key has come since
  // One key came on its own after the stall and nothing followed it: the user is typing.
  if (mode_ == Mode::Paste)
    end_paste(true);
  else
    end_string();
  held_ = std::exchange(pending_, {});
  frame(true);  // it has waited its delay already
}

std::optional<InputEvent> KeyDecoder::next() {
  if (queue_.empty()) return std::nullopt;
  InputEvent event = std::move(queue_.front());
  queue_.pop_front();
  queued_paste_bytes_ -= event.text.size();
  return event;
}

}  // namespace velmor
