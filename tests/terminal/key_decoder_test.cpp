// Key decoding: terminal byte strings to key codes, across splits, timeouts and garbage.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Feeds terminal byte strings to a KeyDecoder and checks the key codes, clicks and pastes that
// come out. Bytes go in through feed and next hands out finished keys, while an unfinished
// sequence stays held, as incomplete reports, until more bytes complete it or force ends the wait.
// A table covers inputs decoded in one go; the later tests drive a decoder step by step through
// splits, mouse reports, pastes, protocol replies and random bytes. A click's position and a
// paste's text travel beside the key code, so they are read from the decoder separately.
std::vector<int> drain(KeyDecoder& d) {
  std::vector<int> codes;
  while (auto k = d.next()) codes.push_back(*k);
  return codes;
}

// Feeds the bytes in one piece and then lets the Escape delay run out.
std::vector<int> decode(const std::string& bytes) {
  KeyDecoder d("xterm");
  d.feed(bytes);
  d.force();
  return drain(d);
}

// bytes is a std::string, not a C string, so that a case can hold a zero byte, as the one with the
// s literal does.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesToCodes) {
  const Case& c = GetParam();
  // The name is printed because the parameterized tests are told apart only by their index.
  EXPECT_EQ(decode(c.bytes), c.codes) << c.name;
}

using namespace std::string_literals;

// Some literals are split after \x1b because a hex escape takes in every hex digit that follows:
// "\x1ba" would be one escape, not Escape and the letter a. In "escape then alt key" the first
// Escape stands alone as 27, and the second joins the a to give 1030. Rows for dropped input often
// end in a plain key, which shows that the decoder swallowed the sequence and nothing after it.
const Case Cases[] = {
    {"printable", "aZ ~1.", {'a', 'Z', ' ', '~', '1', '.'}},
    {"carriage return", "\r", {13}},
    {"line feed", "\n", {13}},
    {"delete byte", "\x7f", {8}},
    {"backspace byte", "\x08", {8}},
    {"tab", "\t", {9}},
    {"lone escape", "\x1b", {27}},
    {"two escapes", "\x1b\x1b", {27, 27}},
    {"escape then alt key",
     "\x1b\x1b"
     "a",
     {27, 1030}},
    {"alt letters",
     "\x1b"
     "a\x1bq\x1bm\x1bp",
     {1030, 1016, 1050, 1025}},
    {"alt shift letter",
     "\x1b"
     "A\x1bZ",
     {7030, 7044}},
    {"alt keys that open strings elsewhere",
     "\x1bP12\x1b]3\x1bX\x1b^\x1b_4",
     {7025, '1', '2', 1027, '3', 7045, 7125, 7130, '4'}},
    {"alt digits",
     "\x1b"
     "1\x1b"
     "5\x1b"
     "9\x1b"
     "0",
     {1120, 1124, 1128, 1129}},
    {"alt minus and equals", "\x1b-\x1b=", {1130, 1131}},
    {"alt punctuation",
     "\x1b;\x1b'\x1b`\x1b\\\x1b,\x1b.\x1b/\x1b]",
     {1039, 1040, 1041, 1043, 1051, 1052, 1053, 1027}},
    {"ctrl letters", "\x01\x02\x03\x04\x06\x11\x1a", {3030, 3048, 3046, 3032, 3033, 3016, 3044}},
    {"ctrl c, z and backslash are keys", "\x03\x1a\x1c", {3046, 3044, 3043}},
    {"ctrl five", "\x1d", {3006}},
    {"ctrl two, six and minus", "\x00\x1e\x1f"s, {3003, 3007, 3012}},
    {"ctrl alt letters", "\x1b\x01\x1b\x06", {6030, 6033}},
    {"alt with backspace, tab and enter", "\x1b\x7f\x1b\t\x1b\r", {1014, 1165, 1028}},
    {"function keys ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {1059, 1060, 1061, 1062}},
    {"function keys csi", "\x1b[15~\x1b[21~\x1b[23~\x1b[24~", {1063, 1068, 1133, 1134}},
    {"function keys rxvt", "\x1b[11~\x1b[12~", {1059, 1060}},
    {"shift and alt function keys", "\x1b[1;2P\x1b[1;3P\x1b[1;5P", {1084, 1104, 3094}},
    {"arrows csi", "\x1b[A\x1b[B\x1b[C\x1b[D", {1072, 1080, 1077, 1075}},
    {"arrows ss3", "\x1bOA\x1bOB\x1bOC\x1bOD", {1072, 1080, 1077, 1075}},
    {"home forms", "\x1b[H\x1b[1~\x1bOH\x1b[7~", {1071, 1071, 1071, 1071}},
    {"end forms", "\x1b[F\x1b[4~\x1bOF\x1b[8~", {1079, 1079, 1079, 1079}},
    {"insert delete pages", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {1082, 1083, 1073, 1081}},
    {"shift tab", "\x1b[Z", {1015}},
    {"modified cursor keys", "\x1b[1;5A\x1b[1;3D\x1b[1;2B\x1b[3;5~", {3141, 1155, 1080, 3147}},
    {"keys in the unambiguous keyboard protocol",
     "\x1b[27u\x1b[114;3u\x1b[97;5u\x1b[97;6u\x1b[114;4u\x1b[127;3u\x1b[49;5u",
     {27, 1019, 3030, 4030, 7019, 1014, 3002}},
    {"keypad in application mode", "\x1bOM\x1bOk\x1bOq", {13, '+', '1'}},
    {"several keys in one read",
     "12+\x1b[A\x1b"
     "a\r\x03",
     {'1', '2', '+', 1072, 1030, 13, 3046}},
    {"utf-8 text is dropped", "\xc3\xa9x\xe2\x82\xac", {'x'}},
    {"invalid utf-8 is dropped", "\xff\x80z\xc3\x9b\xfe\xc0", {'z'}},
    {"eight-bit csi is dropped",
     "\x9b"
     "A",
     {'A'}},
    {"unknown csi is dropped", "\x1b[7;7Xq", {'q'}},
    {"csi with intermediate bytes is dropped whole", "\x1b[,A\x1b[1 q\x1b[$~z", {'z'}},
    {"overlong csi is dropped whole", "\x1b[" + std::string(100, '1') + "Az", {'z'}},
    {"mouse reports and terminal replies are dropped", "\x1b[<0;1;1M\x1b[?1;2c\x1b[>0;1cy", {'y'}},
    {"escape then open bracket alone", "\x1b[", {1026}},
};

// The TEST_P body runs only through this instantiation, once for each row.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(Cases));

TEST(KeyDecoder, LoneEscapeWaitsForTheDelay) {
  KeyDecoder d("xterm");
  // An Escape byte may be the key itself or the start of a longer sequence, so no key is given out
  // until force decides that nothing follows.
  d.feed("\x1b");
  EXPECT_TRUE(d.incomplete());
  EXPECT_FALSE(d.has_key());
  d.force();
  EXPECT_FALSE(d.incomplete());
  EXPECT_EQ(drain(d), std::vector<int>{27});
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  // Each pair is one sequence cut at a different place, and expected holds its code at the same
  // index. "\x1b[2" then "4~" must give the single code 1134, not an Alt key followed by loose
  // characters.
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[A"}, {"\x1b[", "A"}, {"\x1b[2", "4~"}, {"\x1bO", "P"}, {"\x1b", "a"}};
  const std::vector<int> expected = {1072, 1072, 1134, 1059, 1030};
  for (std::size_t i = 0; i < splits.size(); ++i) {
    KeyDecoder d("xterm");
    d.feed(splits[i][0]);
    EXPECT_TRUE(d.incomplete()) << i;
    EXPECT_FALSE(d.has_key()) << i;
    d.feed(splits[i][1]);
    // The second piece must finish the sequence by itself; force is not called here.
    EXPECT_FALSE(d.incomplete()) << i;
    EXPECT_EQ(drain(d), std::vector<int>{expected[i]}) << i;
  }
}

TEST(KeyDecoder, ForceWithNothingHeldDoesNothing) {
  KeyDecoder d("xterm");
  d.feed("x");
  // The x is already a finished key, so force must neither drop nor repeat it. The second call
  // below finds the decoder empty and must not make up a key.
  d.force();
  EXPECT_EQ(drain(d), std::vector<int>{'x'});
  d.force();
  EXPECT_FALSE(d.next().has_value());
}

TEST(KeyDecoder, ForceLeavesNothingHeld) {
  // Partial sequences whose forced first key leaves another partial one behind.
  for (const std::string bytes :
       {"\x1b[3", "\x1b[1;", "\x1bO", "\x1b[", "\x1b[;u", "\x1b[\x1b[2", "\x1b[\x1b\x1bP0\x1b[3"}) {
    KeyDecoder d("vt100");
    d.feed(bytes);
    d.force();
    EXPECT_FALSE(d.incomplete()) << ::testing::PrintToString(bytes);
    drain(d);
    // A k that comes out as itself proves nothing was left behind: with an Escape still held, it
    // would be read as an Alt key.
    d.feed("k");
    EXPECT_EQ(drain(d), std::vector<int>{'k'}) << ::testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, MouseReportsBecomeClicksAndWheelSteps) {
  // In the old mouse form, the button, column and row are single bytes with 32 added, counted from
  // 1. Columns and rows of 11 and 6 therefore come back as 10 and 5. Button 3 is the release,
  // which does not say which button was let go.
  const std::string x10_click = std::string("\x1b[M") + char(32 + 0) + char(32 + 11) +
                                char(32 + 6) + "\x1b[M" + char(32 + 3) + char(32 + 11) +
                                char(32 + 6);
  // The column byte 0xF0 is 240, so the column is 240 - 32 = 208, or 207 counted from 0. It lies
  // outside ASCII and must still be taken as a coordinate, not dropped as text.
  const std::string x10_far = std::string("\x1b[M") + char(32) + char(0xF0) + char(32 + 30) +
                              "\x1b[M" + char(35) + char(0xF0) + char(32 + 30);
  struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
    int row, column;  // of the last click
  };
  // The newer reports give button, column and row as decimal numbers from 1, ending in M for a
  // press and m for a release. A click needs both on the same cell: "0;11;6" pressed and released
  // gives row 5, column 10. Adding 16 to the button marks Ctrl and 32 marks movement; 64 and 65
  // are the wheel.
  const MouseCase cases[] = {
      {"left click", "\x1b[<0;11;6M\x1b[<0;11;6m", {keys::MouseClick}, 5, 10},
      {"click with ctrl held", "\x1b[<16;2;3M\x1b[<16;2;3m", {keys::MouseClick}, 2, 1},
      {"release elsewhere is no click", "\x1b[<0;11;6M\x1b[<0;12;6m", {}, 0, 0},
      {"release alone is no click", "\x1b[<0;11;6m", {}, 0, 0},
      {"right and middle buttons", "\x1b[<2;4;4M\x1b[<2;4;4m\x1b[<1;4;4M\x1b[<1;4;4m", {}, 0, 0},
      {"dragging reports nothing", "\x1b[<0;4;4M\x1b[<32;5;4M\x1b[<0;5;4m", {}, 0, 0},
      {"wheel",
       "\x1b[<64;9;9M\x1b[<65;9;9M\x1b[<65;9;9M",
       {keys::WheelUp, keys::WheelDown, keys::WheelDown},
       0,
       0},
      {"old-style click", x10_click, {keys::MouseClick}, 5, 10},
      {"old-style click far right", x10_far, {keys::MouseClick}, 29, 207},
      {"old-style wheel", std::string("\x1b[M") + char(96) + "!!", {keys::WheelUp}, 0, 0},
      {"keys around a click", "1\x1b[<0;3;3M\x1b[<0;3;3m+", {'1', keys::MouseClick, '+'}, 2, 2},
      {"malformed reports are dropped",
       "\x1b[<0;3M\x1b[<;1;1M\x1b[<0;1;1;1M\x1b[<0;0;1M\x1b[<0;0;1mz",
       {'z'},
       0,
       0},
  };
  for (const MouseCase& c : cases) {
    KeyDecoder d("xterm");
    d.feed(c.bytes);
    d.force();
    std::vector<int> codes;
    while (auto k = d.next()) codes.push_back(*k);
    EXPECT_EQ(codes, c.codes) << c.name;
    // Rows without a click expect 0 and 0, so these checks also show that a wheel step at 9;9 or
    // an unmatched release leaves the position unset.
    EXPECT_EQ(d.click_row(), c.row) << c.name;
    EXPECT_EQ(d.click_column(), c.column) << c.name;
  }
}

TEST(KeyDecoder, BracketedPasteIsOneEventWithItsText) {
  struct PasteCase {
    const char* name;
    // Each string is a separate feed, so the start and end markers can themselves be cut in two.
    std::vector<std::string> feeds;
    std::string text;
    std::vector<int> after;  // the keys that follow the paste
  };
  // Between the markers nothing is decoded as a key: an arrow sequence, a carriage return and even
  // an Escape just before the end marker stay in the text. UTF-8 is turned into one-byte screen
  // codes, so pi becomes 0xE3 and e acute 0x82. The euro sign and the stray 0xFF leave nothing,
  // which is why only a space stands before the exclamation mark.
  const PasteCase cases[] = {
      {"a number", {"\x1b[200~1.5e3\x1b[201~"}, "1.5e3", {}},
      {"keys inside stay text",
       {"\x1b[200~Dq\x1b[Ab\r\x03\x1b\x1b[201~x"},
       "Dq\x1b[Ab\r\x03\x1b",
       {'x'}},
      {"split anywhere", {"\x1b[20", "0~12", "3\x1b[2", "01", "~7"}, "123", {'7'}},
      {"utf-8 as screen codes",
       {"\x1b[200~\xcf\x80 \xc3\xa9 \xe2\x82\xac\xff!\x1b[201~"},
       "\xe3 \x82 !",
       {}},
      {"empty", {"\x1b[200~\x1b[201~"}, "", {}},
  };
  for (const PasteCase& c : cases) {
    KeyDecoder d("xterm");
    for (const std::string& f : c.feeds) d.feed(f);
    ASSERT_EQ(d.next(), std::optional<KeyCode>(keys::Paste)) << c.name;
    EXPECT_EQ(d.take_paste(), c.text) << c.name;
    EXPECT_EQ(d.take_paste(), "") << c.name;  // taken once
    d.force();
    EXPECT_EQ(drain(d), c.after) << c.name;
  }
}

TEST(KeyDecoder, APasteWithoutItsEndIsHeldLongerThenEnds) {
  KeyDecoder d("xterm");
  d.feed("\x1b[200~42");
  EXPECT_TRUE(d.incomplete());
  // The time to wait depends on what is held: an open paste gets its own timeout, and hold_ms goes
  // back to the Escape delay once the paste has ended.
  EXPECT_EQ(d.hold_ms(), KeyDecoder::PasteTimeoutMs);
  EXPECT_FALSE(d.has_key());
  // Here force closes the paste with the text received so far instead of discarding it.
  d.force();
  ASSERT_EQ(d.next(), std::optional<KeyCode>(keys::Paste));
  EXPECT_EQ(d.take_paste(), "42");
  EXPECT_FALSE(d.incomplete());
  EXPECT_EQ(d.hold_ms(), KeyDecoder::EscapeDelayMs);
  // A 5 that arrives as a key shows that the decoder is no longer collecting paste text.
  d.feed("5");
  EXPECT_EQ(drain(d), std::vector<int>{'5'});
}

TEST(KeyDecoder, AHugePasteIsCutAtTheLimit) {
  KeyDecoder d("xterm");
  // The end marker comes 1000 bytes past the limit and must still be recognised, or no Paste key
  // would be ready without force.
  d.feed("\x1b[200~" + std::string(KeyDecoder::MaxPasteBytes + 1000, '7') + "\x1b[201~");
  ASSERT_EQ(d.next(), std::optional<KeyCode>(keys::Paste));
  EXPECT_EQ(d.take_paste(), std::string(KeyDecoder::MaxPasteBytes, '7'));
}

TEST(KeyDecoder, NoticesTheKeyboardProtocolReplyOnly) {
  // A reply counts only with exactly one number between the question mark and the u. No number,
  // two numbers or a final c leave the flag false.
  const std::pair<std::string, bool> cases[] = {
      {"\x1b[?0u", true},      {"\x1b[?31u", true}, {"x\x1b[?1uy", true},
      {"\x1b[?62;22c", false}, {"\x1b[?u", false},  {"\x1b[?1;2u", false},
  };
  for (const auto& [bytes, reply] : cases) {
    KeyDecoder d("xterm");
    d.feed(bytes);
    d.force();
    EXPECT_EQ(d.keyboard_protocol_reply(), reply) << ::testing::PrintToString(bytes);
    // The reply itself must not turn into keys; only the x and y around it may come out.
    for (const int code : drain(d)) EXPECT_TRUE(code == 'x' || code == 'y') << code;
  }
}

TEST(KeyDecoder, LongTypeAheadIsNotTruncated) {
  // Far more than the decoder's internal buffer, in one read.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('0' + i % 10);
  const std::vector<int> codes = decode(text);
  // The sizes must match before the loop, since it indexes codes by positions in text.
  ASSERT_EQ(codes.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) ASSERT_EQ(codes[i], text[i]) << i;
}

TEST(KeyDecoder, RandomBytesNeverBreakLaterKeys) {
  // The fixed seed gives the same junk on every run, so a failing round can be repeated.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    KeyDecoder d("xterm");
    std::string junk;
    for (int i = 0; i < 64; ++i) junk += static_cast<char>(byte(rng));
    d.feed(junk);
    d.force();
    drain(d);
    // Whatever came before, a following Escape ends it and the next key stands on its own.
    d.feed("\x1b");
    // Without this force the Escape would still be held when k arrives, and the two would join
    // into one Alt key instead of giving 27 and k.
    d.force();
    d.feed("k");
    EXPECT_EQ(drain(d), (std::vector<int>{27, 'k'})) << round;
  }
}

}  // namespace
}  // namespace velmor
