// KeyDecoder: raw terminal bytes in; keys (as PC key codes), clicks, pastes and wheel turns out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "keys/key_sequence.h"
#include "keys/key_strings.h"
#include "platform/input_event.h"

namespace velmor {

// Pasted UTF-8 as screen codes: ASCII as it is, other characters as their CP437 code when
// there is one; the rest, and bytes that are no character, are dropped.
std::string cp437_text(std::string_view utf8);

// Decodes what a terminal sends for each keystroke, mouse report and bracketed paste. Bytes
// may arrive in any split; input comes out in order. A reply to the program's own queries is
// recognised first, then the terminal's own key strings, then the alternate forms, then the
// xterm forms; a whole sequence that names nothing is dropped whole, never split into keys. A
// begun sequence that a control character, or a byte that cannot continue it, cuts short was
// typed: it is read again as Alt with its introducer ("ESC [" is Alt-[), then those bytes.
//
// Time decides only a lone Escape: it cannot be told from the start of a longer sequence until
// escape_delay_ms has passed with nothing more. A sequence that has begun waits for its end as
// long as bytes keep coming; what a silence of QuietSpellMs leaves unfinished is dropped. The
// owner asks incomplete() and, after hold_ms() without further bytes, calls force().
//
// Terminal strings (OSC, DCS, SOS, PM, APC: colour and capability replies) and pastes are
// open until their end: a string ends at ST or BEL, a paste at its end marker. None of their
// bytes are keys, however slowly they come. A string is one only when it is whole, as every
// reply is: another control character in it (a line end, an Escape that is no ST) shows that
// Alt with its introducer was typed, and it is read again as that key and the bytes after it.
// One that has been quiet for QuietSpellMs is stalled: a read that brings more than one key is
// still its text, but a read of one key on its own, with nothing after it for the escape
// delay, ends it (a paste so ended is refused whole, a string dropped) and is a key. So a lost
// end marker costs the user nothing but a tone.
//
// U+00A0 to U+00FF in UTF-8 are Alt with the key of their low 7 bits, which is what a terminal
// that sets the eighth bit for Alt sends, until the terminal confirms that it sends Escape
// before an Alt key (its reply to the query for private mode 1036 says set): from then on they
// are characters. In a one-byte locale the eighth bit is always Alt.
class KeyDecoder {
 public:
  static constexpr int EscapeDelayMs = 25;
  // A begun sequence, or an open paste or string, that has had no bytes for this long is
  // unfinished (stalled).
  static constexpr int QuietSpellMs = 1000;
  // A paste of more bytes than this is refused whole; the excess is not kept.
  static constexpr std::size_t MaxPasteBytes = 65536;
  // A terminal string longer than this is no reply: it ends at the next pause in the input
  // instead of waiting for its terminator.
  static constexpr std::size_t MaxStringBytes = 4096;
  // Inputs decoded but not yet taken; more are refused. Paste text queued counts apart.
  static constexpr std::size_t MaxQueuedKeys = 8192;
  static constexpr std::size_t MaxQueuedPasteBytes = 2 * MaxPasteBytes;
  // No key sends a longer control sequence: one that grows past this is dropped whole, up to
  // its final byte, whatever its end looks like.
  static constexpr std::size_t MaxSequenceBytes = 64;
  // Nor a parameter of more digits, nor more parameters: no number read can overflow.
  static constexpr std::size_t MaxParameterDigits = 7;
  static constexpr int MaxParameters = 4;

  struct Setup {
    KeyStrings strings;  // the terminal's own key strings
    bool utf8 = true;    // the locale's character set is UTF-8, else one byte a character
    int escape_delay_ms = EscapeDelayMs;
  };

  KeyDecoder() = default;
  explicit KeyDecoder(Setup setup) : setup_(std::move(setup)) {}
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // The bytes of one read: where reads split matters only to a stalled paste or string.
  void feed(std::string_view bytes);
  // The next decoded input, removed from the queue. A click's cell is the terminal's, from 0.
  std::optional<InputEvent> next();
  bool has_input() const { return !queue_.empty(); }
  // True when held bytes wait for a time to pass (hold_ms() after the last read).
  bool incomplete() const {
    if (open()) return !stalled_ || !pending_.empty();
    return !held_.empty() || mode_ == Mode::Overlong;
  }
  // How long held bytes may wait for the rest.
  int hold_ms() const;
  // The hold has run out: a lone Escape is a key, an unfinished sequence is dropped (an
  // introducer alone, "ESC [", is Alt with its key), an open paste or string becomes stalled,
  // and a key read alone after a stall ends it.
  void force();
  // True once after any input was refused (a paste refused, input beyond the queue's bound, a
  // character the calculator has no code for): the owner sounds a tone.
  bool take_refusal() { return std::exchange(refused_, false); }

  // True once the terminal has answered the keyboard protocol query ("\x1b[?flags u"): it can
  // report Escape, Alt and Ctrl keys unambiguously.
  bool keyboard_protocol_reply() const { return keyboard_protocol_reply_; }
  // True once the terminal has said that it sends Escape before an Alt key: its reply to the
  // query for private mode 1036 ("\x1b[?1036;1$y", or 3 for set for good).
  bool alt_sends_escape() const { return alt_sends_escape_; }

 private:
  // The frames that stay open over many bytes.
  enum class Mode : std::uint8_t { Keys, Paste, String, Overlong };

  // One step of framing the held bytes: a form begun that needs more bytes, or done with so
  // many bytes and what they mean. The lead byte picks the reader, and every byte begins some
  // form (one that begins no sequence is a key, or is dropped, on its own).
  struct Parsed {
    enum class Step : std::uint8_t { NeedMore, Done };
    Step step = Step::NeedMore;
    std::size_t length = 0;
    std::optional<TerminalKey> key;   // a key
    std::uint8_t typed = 0;           // with the key: a character outside ASCII as a screen code
    std::optional<InputEvent> event;  // or another input: a click, a wheel turn
    Mode opens = Mode::Keys;          // or the start of a paste, a string, an overlong sequence
    std::optional<TerminalKey> introducer;  // with a string: Alt with its introducer, if cut
    bool interrupted = false;               // a begun sequence cut short: its introducer alone
    bool refused = false;                   // a character the calculator has no code for
  };

  static Parsed need_more();
  static Parsed interrupted(std::string_view in, std::size_t start);
  bool open() const { return mode_ == Mode::Paste || mode_ == Mode::String; }
  int silence_ms() const;
  void frame(bool complete);
  Parsed parse(std::string_view in, bool complete);
  Parsed parse_escape(std::string_view in, bool complete);
  Parsed parse_control_sequence(std::string_view in, std::size_t start, bool complete);
  Parsed parse_ss3(std::string_view in, std::size_t start, bool complete);
  Parsed parse_character(std::string_view in, bool complete);
  Parsed finish_control_sequence(std::string_view body, char final_byte, std::size_t length);
  bool eighth_bit_is_alt() const { return !setup_.utf8 || !alt_sends_escape_; }
  std::optional<InputEvent> mouse(int button, int column, int row, bool release);
  void begin(const Parsed& opening);
  void enqueue_key(const TerminalKey& key, std::uint8_t typed);
  std::size_t take_pasted(std::string_view bytes);
  void end_paste(bool refused);
  std::size_t take_string(std::string_view bytes, std::string* again);
  void keep_string_byte(unsigned char b);
  void cut_string(std::string* again);
  void end_string();
  std::size_t skip_overlong(std::string_view bytes);
  bool ends_open(std::string_view bytes) const;
  bool may_end_open(std::string_view bytes) const;
  void enqueue(InputEvent event);

  Setup setup_;
  std::deque<InputEvent> queue_;
  std::size_t queued_paste_bytes_ = 0;
  bool refused_ = false;
  bool keyboard_protocol_reply_ = false;
  bool alt_sends_escape_ = false;
  Mode mode_ = Mode::Keys;
  std::string held_;  // bytes of a frame begun and not yet whole
  // The open paste or string.
  bool stalled_ = false;  // quiet for a spell
  std::string pending_;   // a read of one key after a stall, held to see whether more follows
  std::string pasted_;    // the paste's raw bytes, up to the bound
  bool paste_overflow_ = false;
  std::string paste_tail_;  // its last bytes, to spot the end marker
  std::size_t string_bytes_ = 0;
  // While the string may still prove typed (neither stalled nor longer than a reply): Alt with
  // its introducer, if it has one, and its bytes so far, read again should it be cut.
  std::optional<TerminalKey> string_introducer_;
  std::string string_text_;
  bool string_replayable_ = false;
  bool string_escape_ = false;        // the string's last byte was an Escape: ST may follow
  std::size_t string_utf8_left_ = 0;  // continuation bytes still due in the string's UTF-8
  unsigned char string_utf8_lead_ = 0;
  // A press of the left button, waiting for its release on the same cell.
  std::optional<ScreenPosition> pressed_;
  bool middle_pressed_ = false;  // a press of the middle button, waiting for its release
};

}  // namespace velmor
