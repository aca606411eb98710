// KeyDecoder: raw terminal bytes in, PC-style KeyCodes and mouse and paste events out.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_code.h"
#include "terminal/key_sequence.h"

namespace velmor {

// Decodes what a terminal sends for each keystroke, mouse report and bracketed paste. Bytes
// may arrive in any split; keys come out in order. A lone Escape cannot be told from the start
// of a longer sequence until a short while has passed with nothing more, so the owner asks
// incomplete() and, after hold_ms() without further bytes, calls force() to take what is held
// as it stands.
//
// Terminal strings (OSC, DCS, SOS, PM, APC: colour and capability replies) and pastes are
// open until their end: a string ends at ST or BEL, a paste at its end marker. None of their
// bytes are keys, however slowly they come. One that has been quiet for QuietSpellMs is
// stalled: a read that brings more than one key is still its text, but a read of one key on
// its own, with nothing after it for EscapeDelayMs, ends it (a paste so ended is refused
// whole) and is a key. So a lost end marker costs the user nothing but a tone.
class KeyDecoder {
 public:
  static constexpr int EscapeDelayMs = 25;
  // An open paste or string that has had no bytes for this long is stalled.
  static constexpr int QuietSpellMs = 1000;
  // A paste of more bytes than this is refused whole; the excess is not kept.
  static constexpr std::size_t MaxPasteBytes = 65536;
  // A terminal string longer than this is no reply: it ends at the next pause in the input
  // instead of waiting for its terminator.
  static constexpr std::size_t MaxStringBytes = 4096;
  // Keys decoded but not yet taken; more are refused. Paste text queued counts apart.
  static constexpr std::size_t MaxQueuedKeys = 8192;
  static constexpr std::size_t MaxQueuedPasteBytes = 2 * MaxPasteBytes;
  // No key sends more than this in a control sequence; a longer one is dropped whole, so no
  // number read from one can overflow.
  static constexpr std::size_t MaxParameterDigits = 7;
  static constexpr int MaxParameters = 4;

  KeyDecoder() = default;
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // The bytes of one read: where reads split matters only to a stalled paste or string.
  void feed(std::string_view bytes);
  // The next decoded key or event, removed from the queue.
  std::optional<KeyCode> next();
  bool has_key() const { return !queue_.empty(); }
  // True when held bytes wait for a time to pass (hold_ms() after the last read).
  bool incomplete() const {
    if (open()) return !stalled_ || !pending_.empty();
    return !sequence_.empty() || mode_ == Mode::X10Mouse;
  }
  // How long held bytes may wait for the rest.
  int hold_ms() const {
    return open() && !stalled_ && !string_overlong_ ? QuietSpellMs : EscapeDelayMs;
  }
  // The hold has run out: held bytes are taken as they stand (a lone Escape, or Alt with what
  // followed it), an open paste or string becomes stalled, and a key read alone after a stall
  // ends it.
  void force();
  // True once after any input was refused (a paste refused, keys beyond the queue's bound):
  // the owner sounds a tone.
  bool take_refusal() { return std::exchange(refused_, false); }

  // For the keys::MouseClick last returned by next(): the terminal cell, from 0, where the
  // left button was pressed and released.
  int click_row() const { return click_row_; }
  int click_column() const { return click_column_; }
  // For the keys::Paste last returned by next(): the text as screen codes (CP437), taken once.
  std::string take_paste() { return std::move(paste_text_); }

  // True once the terminal has answered the keyboard protocol query ("\x1b[?flags u"): it can
  // report Escape, Alt and Ctrl keys unambiguously.
  bool keyboard_protocol_reply() const { return keyboard_protocol_reply_; }

 private:
  enum class Mode { Keys, X10Mouse, Paste, String };
  struct Decoded {
    explicit Decoded(KeyCode c, int r = 0, int col = 0) : code(c), row(r), column(col) {}
    KeyCode code;
    int row;
    int column;
    std::string text;
  };

  bool open() const { return mode_ == Mode::Paste || mode_ == Mode::String; }
  bool ends_open(std::string_view bytes) const;
  void take(unsigned char byte);
  void take_pasted(char c);
  void end_paste(bool refused);
  void take_string(unsigned char byte);
  void end_string();
  void take_x10(unsigned char byte);
  void finish_control_sequence();
  void mouse(int button, int column, int row, bool release);
  void push(std::string_view bytes);
  void finish_sequence();
  void enqueue(Decoded d);

  std::deque<Decoded> queue_;
  std::size_t queued_paste_bytes_ = 0;
  bool refused_ = false;
  std::vector<TerminalKey> split_;  // the keys of the bytes being split, reused
  // An escape sequence being collected before it is split into keys: "\x1b", "\x1bO", a string
  // introducer ("\x1b]" and the like) or a control sequence "\x1b[...". One with bytes no key
  // sends is dropped whole.
  std::string sequence_;
  bool sequence_unusable_ = false;
  std::size_t parameter_digits_ = 0;  // in the control sequence's current parameter
  int parameters_ = 1;
  bool with_alt_ = false;  // the byte being decoded followed an Escape
  Mode mode_ = Mode::Keys;
  bool stalled_ = false;  // the open paste or string has been quiet for a spell
  std::string pending_;   // a read of one key after a stall, held to see whether more follows
  std::string report_;    // the three bytes of an old-style mouse report
  std::string pasted_;    // raw bytes of the paste being received, up to the bound
  bool paste_overflow_ = false;
  std::string paste_tail_;  // its last bytes, to spot the end marker
  std::size_t string_bytes_ = 0;
  bool string_overlong_ = false;
  bool string_escape_ = false;  // the string's last byte was an Escape: ST may follow
  int string_utf8_left_ = 0;    // continuation bytes still due in the string's UTF-8
  unsigned char string_utf8_lead_ = 0;
  bool left_pressed_ = false;
  int press_row_ = 0;
  int press_column_ = 0;
  int click_row_ = 0;
  int click_column_ = 0;
  std::string paste_text_;
  bool keyboard_protocol_reply_ = false;
};

}  // namespace velmor
