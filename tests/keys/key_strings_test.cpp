// The keys of real terminals, from their terminfo descriptions, and the forms terminals send
// whatever TERM says: each reads as its key however its bytes are split or slowed.
#include "keys/key_strings.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "keys/key_decoder.h"
#include "keys/terminfo_strings.h"
#include "platform/input_event.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>  // last: its capability macros must not meet the names above

namespace velmor {
namespace {

struct Decoded {
  std::vector<int> codes;  // key codes; -1 for an input that is no key
  std::vector<std::uint8_t> typed;
  bool operator==(const Decoded&) const = default;
};

void PrintTo(const Decoded& d, std::ostream* os) {
  *os << ::testing::PrintToString(d.codes) << " typed " << ::testing::PrintToString(d.typed);
}

void take(KeyDecoder& d, Decoded& out) {
  while (auto input = d.next()) {
    out.codes.push_back(input->is_key() ? input->key : -1);
    out.typed.push_back(input->typed);
  }
}

KeyDecoder::Setup setup_with(KeyStrings strings, int escape_delay_ms = 1000, bool utf8 = true) {
  KeyDecoder::Setup setup;
  setup.strings = std::move(strings);
  setup.escape_delay_ms = escape_delay_ms;
  setup.utf8 = utf8;
  return setup;
}

// The bytes in the given pieces, each read `pause_ms` after the one before on a fake clock
// whose holds run out as the input's owner lets them; then a long silence.
Decoded decode_pieces(const KeyStrings& strings, const std::vector<std::string>& pieces,
                      int pause_ms, int escape_delay_ms = 1000) {
  KeyDecoder d(setup_with(strings, escape_delay_ms));
  Decoded out;
  std::int64_t now = 0;
  std::int64_t deadline = 0;
  const auto run_clock_to = [&](std::int64_t t) {
    while (d.incomplete() && deadline <= t) {
      d.force();
      if (d.incomplete()) deadline += d.hold_ms();
    }
  };
  for (const std::string& piece : pieces) {
    run_clock_to(now);
    d.feed(piece);
    if (d.incomplete()) deadline = now + d.hold_ms();
    take(d, out);
    now += pause_ms;
  }
  run_clock_to(now + 60000);
  take(d, out);
  EXPECT_FALSE(d.incomplete());
  return out;
}

Decoded decode(const KeyStrings& strings, const std::string& bytes) {
  return decode_pieces(strings, {bytes}, 0);
}

// The bytes in two reads split at every point, then one byte a read: each way, quickly and
// with `pause_ms` between the reads, the same as in one read.
void expect_every_split(const KeyStrings& strings, const std::string& bytes,
                        const Decoded& expected, const std::string& what, int pause_ms = 600) {
  EXPECT_EQ(decode(strings, bytes), expected) << what;
  for (const int pause : {0, pause_ms}) {
    for (std::size_t at = 1; at < bytes.size(); ++at)
      EXPECT_EQ(decode_pieces(strings, {bytes.substr(0, at), bytes.substr(at)}, pause), expected)
          << what << " split after " << at << " bytes, " << pause << " ms apart";
    std::vector<std::string> bytewise;
    for (const char c : bytes) bytewise.emplace_back(1, c);
    EXPECT_EQ(decode_pieces(strings, bytewise, pause), expected)
        << what << " a byte at a time, " << pause << " ms apart";
  }
}

Decoded keys_of(std::vector<int> codes, std::vector<std::uint8_t> typed = {}) {
  typed.resize(codes.size(), 0);
  return Decoded{std::move(codes), std::move(typed)};
}

// xterm's own form of the key a capability names, which the decoder reads without any
// description: the key every terminal's string for that capability has to read as.
std::optional<std::string> xterm_form(const std::string& cap) {
  const auto modified = [](const std::string& stem, int modifier) {
    const std::string letters = "ABCDHF";
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"kUP", "A"},  {"kDN", "B"}, {"kRIT", "C"}, {"kLFT", "D"}, {"kHOM", "H"},
        {"kEND", "F"}, {"kIC", "2"}, {"kDC", "3"},  {"kPRV", "5"}, {"kNXT", "6"}};
    for (const auto& [name, form] : keys) {
      if (name != stem) continue;
      if (letters.find(form) != std::string::npos)
        return "\x1b[1;" + std::to_string(modifier) + form;
      return "\x1b[" + form + ";" + std::to_string(modifier) + "~";
    }
    return std::string();
  };
  if (cap.size() > 2 && cap.substr(0, 2) == "kf") {
    const int n = std::stoi(cap.substr(2));
    const int key = (n - 1) % 12 + 1;
    static constexpr int GroupModifier[] = {1, 2, 5, 6, 3, 4};  // -, S, C, CS, A, AS
    const int modifier = GroupModifier[(n - 1) / 12];
    if (key <= 4) {
      const char letter = static_cast<char>('P' + key - 1);
      return modifier == 1 ? std::string("\x1bO") + letter
                           : "\x1b[1;" + std::to_string(modifier) + letter;
    }
    static constexpr int Tilde[] = {15, 17, 18, 19, 20, 21, 23, 24};
    return "\x1b[" + std::to_string(Tilde[key - 5]) +
           (modifier == 1 ? "" : ";" + std::to_string(modifier)) + "~";
  }
  const std::vector<std::pair<std::string, std::string>> plain = {
      {"kcuu1", "\x1b[A"}, {"kcud1", "\x1b[B"}, {"kcuf1", "\x1b[C"},  {"kcub1", "\x1b[D"},
      {"khome", "\x1b[H"}, {"kend", "\x1b[F"},  {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},
      {"kpp", "\x1b[5~"},  {"knp", "\x1b[6~"},  {"kent", "\r"},       {"kcbt", "\x1b[Z"}};
  for (const auto& [name, form] : plain)
    if (name == cap) return form;
  // A modified key: the name alone is Shift, a digit after it the modifier parameter.
  const char last = cap.back();
  if (last >= '2' && last <= '8') {
    const std::string form = modified(cap.substr(0, cap.size() - 1), last - '0');
    if (!form.empty()) return form;
  }
  const std::string form = modified(cap, 2);
  if (!form.empty()) return form;
  return std::nullopt;
}

std::vector<std::string> capability_names() {
  std::vector<std::string> names = {"kpADD", "kpSUB", "kpMUL", "kpDIV", "kpDOT", "kpCMA", "kpNUM"};
  for (int n = 1; n <= 63; ++n) names.push_back("kf" + std::to_string(n));
  for (const char* name : {"kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kich1", "kdch1",
                           "kpp", "knp", "kent", "kcbt", "ka1", "ka3", "kb2", "kc1", "kc3"})
    names.emplace_back(name);
  for (const char* stem :
       {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kIC", "kDC", "kNXT", "kPRV"}) {
    names.emplace_back(stem);
    for (int modifier = 2; modifier <= 8; ++modifier)
      names.push_back(stem + std::to_string(modifier));
  }
  return names;
}

// The application keypad's SS3 forms: "j" to "y" are * + , - . / and the digits.
bool application_keypad_form(const std::string& bytes) {
  return bytes.size() == 3 && bytes.substr(0, 2) == "\x1bO" && bytes[2] >= 'j' && bytes[2] <= 'y';
}

// A keypad key named by its label: an operator key, or Num Lock (no key here).
std::optional<Decoded> keypad_label(const std::string& cap) {
  const std::vector<std::pair<std::string, int>> labels = {{"kpADD", '+'}, {"kpSUB", '-'},
                                                           {"kpMUL", '*'}, {"kpDIV", '/'},
                                                           {"kpDOT", '.'}, {"kpCMA", ','}};
  for (const auto& [name, label] : labels)
    if (cap == name) return keys_of({label});
  if (cap == "kpNUM") return keys_of({});
  return std::nullopt;
}

// What a keypad key's bytes read as: its label where the description names one; the
// application keypad's key when they are one of its forms; a corner's middle key forms as
// nothing, else the corner's label with Num Lock.
Decoded keypad_key(const std::string& cap, const std::string& bytes) {
  if (const std::optional<Decoded> label = keypad_label(cap)) return *label;
  if (application_keypad_form(bytes)) return keys_of({"*+,-./0123456789"[bytes[2] - 'j']});
  if (bytes == "\x1b[E" || bytes == "\x1b[G" || bytes == "\x1bOE") return keys_of({});
  if (cap == "ka1") return keys_of({'7'});
  if (cap == "ka3") return keys_of({'9'});
  if (cap == "kc1") return keys_of({'1'});
  if (cap == "kc3") return keys_of({'3'});
  return keys_of({});  // kb2, the middle key, is no key
}

// The description of a terminal loaded as the current one, for the test's length.
class Description {
 public:
  explicit Description(const char* term) : before_(cur_term) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int error = 0;
    loaded_ = setupterm(term, null_fd, &error) == OK;
    if (null_fd >= 0) close(null_fd);
  }
  ~Description() {
    if (loaded_) del_curterm(cur_term);
    set_curterm(before_);
  }
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;
  bool loaded() const { return loaded_; }
  static std::string string_of(const std::string& cap) {
    const char* value = tigetstr(cap.c_str());
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
  }

 private:
  TERMINAL* before_;
  bool loaded_ = false;
};

const char* const Terminals[] = {
    "xterm",           "xterm-256color", "linux",       "rxvt-unicode", "rxvt",  "screen",
    "screen-256color", "tmux-256color",  "vt220",       "vt100",        "putty", "konsole",
    "vte-256color",    "alacritty",      "st-256color", "mintty",       "Eterm", "iterm2",
};

TEST(TerminalKeyStrings, EveryKeyOfEveryDescriptionReadsAsItsKey) {
  const KeyStrings none;
  for (const char* term : Terminals) {
    SCOPED_TRACE(term);
    Description description(term);
    ASSERT_TRUE(description.loaded())
        << "no terminfo description of " << term << " (Debian's ncurses-term has it)";
    const KeyStrings strings = KeyStrings::of_terminal();
    std::vector<std::string> seen;
    int checked = 0;
    for (const std::string& cap : capability_names()) {
      const std::string bytes = Description::string_of(cap);
      if (bytes.empty() || bytes[0] != '\x1b') continue;
      // Where two capabilities share a string, the first one names the key.
      if (std::find(seen.begin(), seen.end(), bytes) != seen.end()) continue;
      seen.push_back(bytes);
      // The keypad's forms are its keys, whatever function key a description (vt100's kf5 to
      // kf10) names with them.
      const std::optional<std::string> form = xterm_form(cap);
      const Decoded expected = form && !application_keypad_form(bytes) && !keypad_label(cap)
                                   ? decode(none, *form)
                                   : keypad_key(cap, bytes);
      expect_every_split(strings, bytes, expected, cap + " " + ::testing::PrintToString(bytes));
      ++checked;
    }
    EXPECT_GE(checked, 4) << "too few key strings read";
    EXPECT_FALSE(Description::string_of("kf1").empty());
  }
}

TEST(TerminalKeyStrings, TheKeypadInApplicationModeIsTheKeypadWhateverTheDescriptionCallsIt) {
  const struct {
    const char* term;
    std::string bytes;
    Decoded keys;
  } cases[] = {
      // vt100's kf5 to kf10 are its keypad's 4 5 6 7 8 and ","; its PF1 is F1.
      {"vt100", "\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOl\x1bOP",
       keys_of({'4', '5', '6', '7', '8', ',', keys::F1})},
      // putty's Num Lock sends F1's form and is no key here; / * - are the forms of F2 to F4,
      // and its + is the VT100's ",".
      {"putty", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1bOl\x1bOn\x1bOp\x1bOy\x1b[11~",
       keys_of({'/', '*', '-', '+', '.', '0', '9', keys::F1})},
      {"xterm", "\x1bOP\x1bOk\x1bOl\x1bOj\x1bOo", keys_of({keys::F1, '+', ',', '*', '/'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    Description description(c.term);
    ASSERT_TRUE(description.loaded());
    expect_every_split(KeyStrings::of_terminal(), c.bytes, c.keys, c.term);
  }
}

TEST(TerminalKeyStrings, TheLinuxConsolesFunctionKeysAreNotLetters) {
  Description description("linux");
  ASSERT_TRUE(description.loaded());
  const KeyStrings linux_keys = KeyStrings::of_terminal();
  // F1 to F5 are the alternate forms too: they read so under any TERM.
  for (const KeyStrings* strings : {&linux_keys, static_cast<const KeyStrings*>(nullptr)}) {
    const KeyStrings none;
    const KeyStrings& s = strings != nullptr ? *strings : none;
    EXPECT_EQ(decode(s, "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"),
              keys_of({keys::F1, 1060, 1061, 1062, 1063}));
  }
}

TEST(TerminalKeyStrings, NoKeyStringTakesTheMouseReportsOrPastesPlace) {
  Description description("scoansi");  // its F1 is "ESC [ M", the old mouse report's start
  ASSERT_TRUE(description.loaded());
  const KeyStrings strings = KeyStrings::of_terminal();
  KeyDecoder d(setup_with(strings));
  d.feed(std::string("\x1b[M") + char(32) + "++" + "\x1b[M" + char(35) + "++" +
         "\x1b[200~12\x1b[201~");
  const std::optional<InputEvent> click = d.next();
  ASSERT_TRUE(click);
  EXPECT_EQ(click->kind, InputEvent::Kind::Click);
  const std::optional<InputEvent> paste = d.next();
  ASSERT_TRUE(paste);
  EXPECT_EQ(paste->text, "12");
}

// What the terminals that no TERM describes fully send, and what the decoder once split.
TEST(TerminalKeyStrings, AlternateFormsAndHostileSequencesReadWholeHoweverSplit) {
  const KeyStrings none;
  const std::string overlong = "\x1b[2" + std::string(62, '0') + "00~";
  struct Case {
    const char* name;
    std::string bytes;
    Decoded keys;
  };
  const Case cases[] = {
      {"rxvt ctrl arrows",
       "\x1b"
       "Oa\x1bOb\x1bOc\x1bOd",
       keys_of({3141, 3145, 3116, 3115})},
      {"rxvt shift arrows", "\x1b[a\x1b[b\x1b[c\x1b[d", keys_of({1072, 1080, 1077, 1075})},
      {"rxvt shift, ctrl and ctrl-shift suffixes", "\x1b[3$\x1b[3^\x1b[3@\x1b[11^\x1b[7$",
       keys_of({keys::Delete, 3147, 4147, 3094, keys::Home})},
      {"ss3 with a modifier",
       "\x1b"
       "O2P\x1bO5Q\x1bO3A",
       keys_of({1084, 3095, 1152})},
      {"keypad in application mode", "\x1bOp\x1bOy\x1bOn\x1bOl\x1bOm\x1bOk\x1bOj\x1bOo\x1bOM",
       keys_of({'0', '9', '.', ',', '-', '+', '*', '/', keys::Enter})},
      {"keypad middle key", "\x1b[E\x1b[G\x1bOEz", keys_of({'z'})},
      {"kitty keypad", "\x1b[57414u\x1b[57412u\x1b[57399u\x1b[57408u\x1b[57409u\x1b[57413u",
       keys_of({keys::Enter, '-', '0', '9', '.', '+'})},
      {"kitty keypad operators and moves",
       "\x1b[57410u\x1b[57411u\x1b[57415u\x1b[57416u\x1b[57417u\x1b[57426u\x1b[57427u\x1b[57414;5u",
       keys_of({'/', '*', '=', ',', keys::Left, keys::Delete, 3028})},
      {"kitty keypad moves, each its own key",
       "\x1b[57417u\x1b[57418u\x1b[57419u\x1b[57420u\x1b[57421u"
       "\x1b[57422u\x1b[57423u\x1b[57424u\x1b[57425u\x1b[57426u",
       keys_of({keys::Left, keys::Right, keys::Up, keys::Down, keys::PageUp, keys::PageDown,
                keys::Home, keys::End, keys::Insert, keys::Delete})},
      {"alt as escape before a sequence", "\x1b\x1b[A\x1b\x1bOP", keys_of({1152, 1104})},
      {"alt-r as xterm sends it by default", "\xc3\xb2", keys_of({keys::AltR}, {0x95})},
      {"alt with a key outside ascii is nothing",
       "\x1b\xc3\xa9\x1b\xc2\xa3"
       "5",
       keys_of({'5'})},
      {"eight-bit csi",
       "\x9b"
       "C",
       keys_of({keys::Right})},
      {"overlong sequence, then digits", overlong + "12", keys_of({'1', '2'})},
      {"overlong mouse report is no click", "\x1b[<" + std::string(70, '0') + ";1;1M7",
       keys_of({'7'})},
      {"unknown csi and ss3",
       "\x1b[99;5y\x1bOz\x1b[[Z"
       "8",
       keys_of({'8'})},
  };
  for (const Case& c : cases) expect_every_split(none, c.bytes, c.keys, c.name);
}

TEST(TerminalKeyStrings, OnlyALoneEscapeIsDecidedByTime) {
  const KeyStrings none;
  // With the default delay, Escape and then a key 600 ms later are two keys...
  EXPECT_EQ(decode_pieces(none, {"\x1b", "a"}, 600, KeyDecoder::EscapeDelayMs),
            keys_of({keys::Escape, 'a'}));
  // ...but a sequence begun waits however slowly it comes.
  EXPECT_EQ(decode_pieces(none, {"\x1b[", "3", "~"}, 600, KeyDecoder::EscapeDelayMs),
            keys_of({keys::Delete}));
  // A longer delay holds the Escape for Alt; a lone one is Escape once it has passed.
  EXPECT_EQ(decode_pieces(none, {"\x1b", "a"}, 600, 1000), keys_of({keys::AltA}));
  EXPECT_EQ(decode_pieces(none, {"\x1b"}, 0, 1000), keys_of({keys::Escape}));
  // What a whole silence leaves unfinished is dropped, never typed.
  EXPECT_EQ(decode_pieces(none, {"\x1b[3", "5"}, 2000), keys_of({'5'}));
  EXPECT_EQ(decode_pieces(none, {"\x1b[<0;1", "2"}, 2000), keys_of({'2'}));
}

TEST(TerminalKeyStrings, EighthBitMetaInAOneByteLocale) {
  KeyDecoder d(setup_with(KeyStrings(), KeyDecoder::EscapeDelayMs, false));
  d.feed(
      "\xf2\xe9\xc9x\x9b"
      "A");
  Decoded out;
  take(d, out);
  // ò, é, É: Alt-r, Alt-i, Alt-Shift-I, each with its character for a line of text.
  EXPECT_EQ(out, keys_of({keys::AltR, keys::AltI, keys::alt_shift(23), 'x', keys::Up},
                         {0x95, 0x82, 0x90, 0, 0}));
}

// The strings are sent as they are: a padding mark left in would show as text, at exit say,
// where vt100's sgr0 ends in one.
TEST(TerminfoStrings, PaddingMarksAreDroppedAndAMissingStringIsEmpty) {
  struct Case {
    const char* term;
    const char* cap;
    bool present;
    std::string bytes;
  };
  const Case cases[] = {
      {"vt100", "sgr0", true, "\x1b[m\x0f"},
      {"vt100", "cup", true, "\x1b[%i%p1%d;%p2%dH"},
      {"vt100", "kf1", true, "\x1bOP"},
      {"vt100", "Ms", false, ""},
      {"vt100", "no-such-name", false, ""},
      {"xterm-256color", "Ms", true, "\x1b]52;%p1%s;%p2%s\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.cap);
    const Description description(c.term);
    ASSERT_TRUE(description.loaded());
    EXPECT_EQ(has_terminfo_string(c.cap), c.present);
    EXPECT_EQ(terminfo_string(c.cap), c.bytes);
  }
}
}  // namespace
}  // namespace velmor
