// KeyDecoder: raw terminal bytes in, PC-style KeyCodes and mouse and paste events out.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_code.h"

struct TermKey;

namespace velmor {

// Decodes what a terminal sends for each keystroke, mouse report and bracketed paste. Bytes
// may arrive in any split; keys come out in order. A lone Escape cannot be told from the start
// of a longer sequence until a short while has passed with nothing more, so the owner asks
// incomplete() and, after hold_ms() without further bytes, calls force() to take what is held
// as it stands.
class KeyDecoder {
 public:
  static constexpr int EscapeDelayMs = 25;
  // A paste whose end marker has not come after this long ends where it stands.
  static constexpr int PasteTimeoutMs = 1000;
  // Pasted text beyond this many bytes is dropped.
  static constexpr std::size_t MaxPasteBytes = 65536;

  // The terminal type picks the key sequences of that terminal on top of the common ones.
  explicit KeyDecoder(const char* terminal_type);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  void feed(std::string_view bytes);
  // The next decoded key or event, removed from the queue.
  std::optional<KeyCode> next();
  bool has_key() const { return !queue_.empty(); }
  // True when bytes are held that may still grow into a longer key.
  bool incomplete() const {
    return !sequence_.empty() || incomplete_ || mode_ != Mode::Keys;
  }
  // How long held bytes may wait for the rest.
  int hold_ms() const { return mode_ == Mode::Paste ? PasteTimeoutMs : EscapeDelayMs; }
  // Takes the held bytes as a finished key (a lone Escape, or Alt with what followed it).
  void force();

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
  enum class Mode { Keys, X10Mouse, Paste };
  struct Decoded {
    explicit Decoded(KeyCode c, int r = 0, int col = 0) : code(c), row(r), column(col) {}
    KeyCode code;
    int row;
    int column;
    std::string text;
  };

  void take(unsigned char byte);
  void take_pasted(char c);
  void end_paste();
  void take_x10(unsigned char byte);
  void finish_control_sequence();
  void mouse(int button, int column, int row, bool release);
  void push(std::string_view bytes);
  void finish_sequence();
  void drain();

  TermKey* termkey_;
  std::deque<Decoded> queue_;
  bool incomplete_ = false;  // the decoding library holds a partial key
  // An escape sequence being collected before the library sees it: "\x1b", "\x1bO" or a
  // control sequence "\x1b[...". One with bytes no key sends is dropped whole.
  std::string sequence_;
  bool sequence_unusable_ = false;
  bool with_alt_ = false;  // the byte being decoded followed an Escape
  Mode mode_ = Mode::Keys;
  std::string report_;  // the three bytes of an old-style mouse report
  std::string pasted_;  // raw bytes of the paste being received
  std::string paste_tail_;  // its last bytes, to spot the end marker
  bool left_pressed_ = false;
  int press_row_ = 0;
  int press_column_ = 0;
  int click_row_ = 0;
  int click_column_ = 0;
  std::string paste_text_;
  bool keyboard_protocol_reply_ = false;
};

}  // namespace velmor
