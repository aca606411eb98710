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

// Decodes what a terminal sends for each keystroke, mouse report and bracketed paste. Bytes
// may arrive in any split; input comes out in order. The terminal's own key strings are
// matched first, then the alternate forms, then the xterm forms; a sequence that names nothing
// is dropped whole, never split into keys.
//
// Time decides only a lone Escape: it cannot be told from the start of a longer sequence until
// escape_delay_ms has passed with nothing more. A sequence that has begun waits for its end as
// long as bytes keep coming; what a silence of QuietSpellMs leaves unfinished is dropped. The
// owner asks incomplete() and, after hold_ms() without further bytes, calls force().
//
// Terminal strings (OSC, DCS, SOS, PM, APC: colour and capability replies) and pastes are
// open until their end: a string ends at ST or BEL, a paste at its end marker. None of their
// bytes are keys, however slowly they come. One that has been quiet for QuietSpellMs is
// stalled: a read that brings more than one key is still its text, but a read of one key on
// its own, with nothing after it for the escape delay, ends it (a paste so ended is refused
// whole) and is a key. So a lost end marker costs the user nothing but a tone.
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
  // True once after any input was refused (a paste refused, input beyond the queue's bound):
  // the owner sounds a tone.
  bool take_refusal() { return std::exchange(refused_, false); }

  // True once the terminal has answered the keyboard protocol query ("\x1b[?flags u"): it can
  // report Escape, Alt and Ctrl keys unambiguously.
  bool keyboard_protocol_reply() const { return keyboard_protocol_reply_; }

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
  };

  static Parsed need_more();
  bool open() const { return mode_ == Mode::Paste || mode_ == Mode::String; }
  int silence_ms() const;
  void frame(bool complete);
  Parsed parse(std::string_view in, bool complete);
  Parsed parse_escape(std::string_view in, bool complete);
  Parsed parse_control_sequence(std::string_view in, std::size_t start, bool complete);
  Parsed parse_ss3(std::string_view in, std::size_t start, bool complete);
  Parsed parse_character(std::string_view in, bool complete);
  Parsed finish_control_sequence(std::string_view body, char final_byte, std::size_t length);
  std::optional<InputEvent> mouse(int button, int column, int row, bool release);
  void begin(Mode mode);
  std::size_t take_pasted(std::string_view bytes);
  void end_paste(bool refused);
  std::size_t take_string(std::string_view bytes, bool* escape_again);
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
  Mode mode_ = Mode::Keys;
  std::string held_;  // bytes of a frame begun and not yet whole
  // The open paste or string.
  bool stalled_ = false;  // quiet for a spell
  std::string pending_;   // a read of one key after a stall, held to see whether more follows
  std::string pasted_;    // the paste's raw bytes, up to the bound
  bool paste_overflow_ = false;
  std::string paste_tail_;  // its last bytes, to spot the end marker
  std::size_t string_bytes_ = 0;
  bool string_escape_ = false;        // the string's last byte was an Escape: ST may follow
  std::size_t string_utf8_left_ = 0;  // continuation bytes still due in the string's UTF-8
  unsigned char string_utf8_lead_ = 0;
  // A press of the left button, waiting for its release on the same cell.
  std::optional<ScreenPosition> pressed_;
};

}  // namespace velmor
