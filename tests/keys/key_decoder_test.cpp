// Key decoding: terminal byte strings to key codes, across splits, timeouts and garbage.
#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Inputs other than keys, among the key codes a test expects.
constexpr int Click = -2;
constexpr int Paste = -3;
constexpr int WheelUp = -4;
constexpr int WheelDown = -5;
constexpr int MiddleClick = -6;

// Flattens an event to one int, so that keys, clicks, pastes and wheel steps can be compared in
// order as a single vector. The markers are negative and the key codes expected in these tests are
// positive, so neither can pass for the other. A paste's text and a click's cell are lost here; a
// test that needs them reads the event itself.
int code_of(const InputEvent& input) {
  switch (input.kind) {
    case InputEvent::Kind::Key:
      return input.key;
    case InputEvent::Kind::Click:
      return Click;
    case InputEvent::Kind::Paste:
      return Paste;
    case InputEvent::Kind::Wheel:
      // Only the sign counts: below zero is up, and anything else is down.
      return input.wheel < 0 ? WheelUp : WheelDown;
    case InputEvent::Kind::MiddleClick:
      return MiddleClick;
  }
  // Reached only if kind holds none of the values above. With no default label, a compiler that
  // checks enum switches can still point out a kind added later, and 0 is in no expected code
  // list, so such an event would fail its test.
  return 0;
}

// Takes events in queue order until next() comes back empty. It does not call force(), so bytes
// still held are not in the result, and a second call returns only what was decoded since the
// first.
std::vector<int> drain(KeyDecoder& d) {
  std::vector<int> codes;
  while (auto input = d.next()) codes.push_back(code_of(*input));
  return codes;
}

// Feeds the bytes in one piece and then lets the Escape delay run out.
std::vector<int> decode(const std::string& bytes) {
  KeyDecoder d;
  d.feed(bytes);
  // Without this, bytes that end in the start of a sequence would stay held and give nothing:
  // "\x1b" alone becomes {27} only here.
  d.force();
  return drain(d);
}

struct Case {
  const char* name;
  // A std::string rather than a C string, because one row begins with a NUL byte. That row's
  // literal has the s suffix, which keeps its full length; as a plain literal it would be cut to
  // nothing at the NUL.
  std::string bytes;
  std::vector<int> codes;
};

// The fixture holds no state: decode() builds a decoder for each row, so a paste, string or mode
// left open by one row cannot reach the next.
class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesToCodes) {
  const Case& c = GetParam();
  // The row's name goes into the message because the generated test names carry only the row's
  // index.
  EXPECT_EQ(decode(c.bytes), c.codes) << c.name;
}

using namespace std::string_literals;

// Modified letters share a last part and differ in the thousands: 'a' is 1030 with Alt, 3030 with
// Ctrl, 4030 with Ctrl-Shift, 6030 with Ctrl-Alt and 7030 with Alt-Shift. A modifier parameter is
// one more than its bits, Shift 1, Alt 2 and Ctrl 4: in "97;6u", 6 - 1 = 5 is Ctrl and Shift, so
// 4030. Literals are split after a hex escape where a hex digit follows, since "\x1ba" would be
// read as one escape, not as Escape and 'a'.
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
    // U+00A0 to U+00FF are what a terminal sends for Alt when it sets the eighth bit.
    {"latin-1 letters are meta keys", "\xc3\xa9x\xc3\xb2\xc3\x92", {1023, 'x', 1019, 7019}},
    {"other characters are their screen codes, or nothing", "\xcf\x80\xe2\x82\xacx", {0xE3, 'x'}},
    {"invalid utf-8 is dropped", "\xff\x80z\xfe\xc0\xed\xa0\x80\xc1\xbfy", {'z', 'y'}},
    {"eight-bit csi and ss3",
     "\x9b"
     "C\x9b"
     "3~\x8fP",
     {1077, 1083, 1059}},
    {"unknown csi is dropped", "\x1b[7;7Xq", {'q'}},
    {"csi with intermediate bytes is dropped whole", "\x1b[,A\x1b[1 q\x1b[$~z", {'z'}},
    {"overlong csi is dropped whole", "\x1b[" + std::string(100, '1') + "Az", {'z'}},
    {"mouse reports and terminal replies are dropped", "\x1b[<0;1;1M\x1b[?1;2c\x1b[>0;1cy", {'y'}},
    {"escape then open bracket alone", "\x1b[", {1026}},
    {"keypad enter without a terminal description", "\x1bOM", {13}},
    // Numbers this long overflow any field that holds them: the first once crashed the program.
    {"overflowing csi parameters are dropped whole",
     "\x1b[66666666666666666665u\x1b[1;99999999A\x1b[99999999~\x1b[27;5;66666666666666666665~z",
     {'z'}},
    {"csi reports that the library would wait on are dropped",
     "\x1b[25;1;1M12\x1b[5;5t3",
     {'1', '2', '3'}},
    {"too many csi parameters are dropped whole", "\x1b[1;1;1;1;1u\x1b[1:2:3;4:5Az", {'z'}},
    {"csi parameters at their bounds still decode",
     "\x1b[0000097;5u\x1b[0000001;0000005A",
     {3030, 3141}},
    {"late colour reply ended by st", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\z", {'z'}},
    {"colour reply ended by bel", "\x1b]10;rgb:0000/0000/0000\x07z", {'z'}},
    {"capability reply", "\x1bP1+r544e=787465726d2d323536636f6c6f72\x1b\\z", {'z'}},
    {"failed capability reply", "\x1bP0+r\x1b\\z", {'z'}},
    {"application program command", "\x1b_Gi=31;OK\x1b\\z", {'z'}},
    {"privacy message", "\x1b^1+2 Dq\x1b\\z", {'z'}},
    {"start of string", "\x1bXD=q\x1b\\z", {'z'}},
    {"string ended by eight-bit st", "\x1b]0;1+\x9cz", {'z'}},
    {"string ended by st as a utf-8 character", "\x1b]0;1+\xc2\x9cz", {'z'}},
    // The check mark is E2 9C 93: its middle byte is no terminator.
    {"utf-8 in a string does not end it", "\x1b]0;\xe2\x9c\x93 1+2\x1b\\z", {'z'}},
    {"empty strings", "\x1b]\x07\x1bP\x1b\\z", {'z'}},
    {"a sequence cuts a string short: alt-] was typed",
     "\x1b]11;f\x1b[Az",
     {1027, '1', '1', ';', 'f', 1072, 'z'}},
    {"strings between keys", "1\x1b]11;rgb:1/2/3\x07+\x1bP1+r\x1b\\2", {'1', '+', '2'}},
    {"the other ctrl letters",
     "\x05\x07\x0b\x0c\x0e\x0f\x10\x12\x13\x14\x15\x16\x17\x18\x19",
     {3018, 3034, 3037, 3038, 3049, 3024, 3025, 3019, 3031, 3020, 3022, 3047, 3017, 3045, 3021}},
    {"keypad digits and operators in application mode",
     "\x1bOp\x1bOy\x1bOj\x1bOm\x1bOo\x1bOn\x1bOl\x1bOX",
     {'0', '9', '*', '-', '/', '.', ',', '='}},
    {"unknown ss3 is dropped whole", "\x1bO[\x1bOzq", {'q'}},
    {"ss3 shift tab", "\x1bOZ", {1015}},
    {"the keypad's middle key is no key", "\x1bOE\x1b[E\x1b[1;5Ez", {'z'}},
    {"function keys six to nine csi", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~", {1064, 1065, 1066, 1067}},
    {"function keys from f13 are shifted ones",
     "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[34~",
     {1084, 1085, 1086, 1087, 1088, 1091}},
    {"csi numbers that are no keys are dropped",
     "\x1b[9~\x1b[16~\x1b[22~\x1b[30~\x1b[35~\x1b[0~\x1b[~\x1b[201~z",
     {'z'}},
    {"modified function and editing keys",
     "\x1b[15;2~\x1b[15;5~\x1b[15;6~\x1b[15;3~\x1b[1;5H\x1b[1;5F\x1b[2;3~",
     {1088, 3098, 4098, 1108, 3119, 3117, 1162}},
    {"every modifier parameter",
     "\x1b[1;2D\x1b[1;3D\x1b[1;4D\x1b[1;5D\x1b[1;6D\x1b[1;7D\x1b[1;8D",
     {1075, 1155, 7155, 3115, 4115, 6155, 7155}},
    {"modifier bits with no pc key are ignored",
     "\x1b[1;9A\x1b[1;13A\x1b[1;65A",
     {1072, 3141, 1072}},
    {"modifier parameter empty or 0 is none",
     "\x1b[1;0A\x1b[1;;A\x1b[97;0u\x1b[3;0~",
     {1072, 1072, 'a', 1083}},
    {"letter keys read only the modifier parameter",
     "\x1b[2;5A\x1b[5A\x1b[;5A\x1b[12;5R\x1b[R",
     {3141, 1072, 3141, 3096, 1061}},
    {"modified shift tab", "\x1b[1;2Z\x1b[1;5Z", {1015, 4148}},
    {"control characters in the keyboard protocol",
     "\x1b[13u\x1b[10u\x1b[9u\x1b[127u\x1b[32u\x1b[13;5u\x1b[9;5u\x1b[9;2u\x1b[27;3u",
     {13, 13, 9, 8, ' ', 3028, 3148, 1015, 1001}},
    {"ctrl and alt with punctuation and digits in the keyboard protocol",
     "\x1b[104;5u\x1b[109;5u\x1b[91;5u\x1b[64;5u\x1b[48;3u\x1b[65;5u",
     {8, 3050, 3026, 4003, 1129, 4030}},
    {"keyboard protocol without a code point or beyond ascii is dropped",
     "\x1b[;5u\x1b[;u\x1b[233u\x1b[57398u\x1b[57428u\x1b[1114112u\x1b[136u\x1b[155;5uz",
     {'z'}},
    {"keyboard protocol alternates and event types are not read",
     "\x1b[97:65;6u\x1b[97;5:1u\x1b[1;5:3A",
     {4030, 3030, 3141}},
    {"modified characters as csi 27",
     "\x1b[27;5;97~\x1b[27;3;97~\x1b[27;5;13~\x1b[27;2;65~\x1b[27;1;97~",
     {3030, 1030, 3028, 'A', 'a'}},
    // Cut sequences are dropped or read as typed, never as the key before them.
    {"csi 27 without its character is dropped", "a\x1b[27~\x1b[27;5~\x1b[27;5;~z", {'a', 'z'}},
    {"csi tilde without its number is dropped", "\x1b[3~\x1b[~\x1b[;5~z", {1083, 'z'}},
    {"control sequence left unfinished is dropped whole", "\x1b[1;5", {}},
    {"ss3 cut short is alt-o", "\x1bO", {7024}},
    // Alt with a key that opens a terminal string, followed by keys: a line end, an Escape that
    // is no ST, any control character shows it was typed, as no reply holds one.
    {"alt-shift-x then 7 and enter", "\x1bX7\r", {7045, '7', 13}},
    {"alt-] then 7 and enter", "\x1b]7\r", {1027, '7', 13}},
    {"alt-shift-p then 7 and enter", "\x1bP7\r", {7025, '7', 13}},
    {"alt-^ then 7 and enter", "\x1b^7\r", {7125, '7', 13}},
    {"alt-_ then 7 and enter", "\x1b_7\r", {7130, '7', 13}},
    {"alt-] then up", "\x1b]\x1b[A", {1027, 1072}},
    {"alt-shift-p then alt-a",
     "\x1bP\x1b"
     "a",
     {7025, 1030}},
    {"alt-^ then backspace", "\x1b^12\x7f", {7125, '1', '2', 8}},
    {"alt-_ then ctrl-c", "\x1b_x\x03", {7130, 'x', 3046}},
    {"alt-shift-x then tab", "\x1bX\tq", {7045, 9, 'q'}},
    {"alt-] then a character outside ascii and alt-a",
     "\x1b]\xcf\x80\x1b"
     "a",
     {1027, 0xE3, 1030}},
    {"eight-bit string cut short gives its bytes back", "\x9d+2\r", {'+', '2', 13}},
    // A begun sequence cut short by a byte that cannot continue it: its introducer was typed.
    {"alt-shift-o then escape", "\x1bO\x1b", {7024, 27}},
    {"alt-[ then enter", "\x1b[\r", {1026, 13}},
    {"control sequence cut by a control byte", "\x1b[2\r", {1026, '2', 13}},
    {"control sequence cut by another", "\x1b[1;5\x1b[A", {1026, '1', ';', '5', 1072}},
    {"ss3 cut by backspace and by enter", "\x1bO\x7f\x1bO\rq", {7024, 8, 7024, 13, 'q'}},
    {"alt-[ then a character outside ascii", "\x1b[\xcf\x80", {1026, 0xE3}},
    {"the linux console's form cut short", "\x1b[[\r", {1026, '[', 13}},
    {"eight-bit csi cut short",
     "\x9b"
     "2\r",
     {'2', 13}},
    {"escape, then a sequence cut short", "\x1b\x1b[\r", {27, 1026, 13}},
    {"alt with a broken character keeps the byte after it",
     "\x1b\xc3"
     "a",
     {'a'}},
};

// Makes one test of each row, so a failing row does not hide those after it, and a new row in the
// table needs no change here.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(Cases));

TEST(KeyDecoder, LoneEscapeWaitsForTheDelay) {
  KeyDecoder d;
  d.feed("\x1b");
  // One Escape byte may be the key or the start of something like "\x1b[A". Until that is settled
  // incomplete() is true, which tells the caller to run a timer, and has_input() is false, as
  // nothing may be reported that a later byte could contradict.
  EXPECT_TRUE(d.incomplete());
  EXPECT_FALSE(d.has_input());
  d.force();
  EXPECT_FALSE(d.incomplete());
  EXPECT_EQ(drain(d), std::vector<int>{27});
}

// Cuts a sequence after its Escape, after its introducer and inside its number. force() is not
// called, so the last byte alone must complete the key, with no wait after it.
TEST(KeyDecoder, SequencesSplitAcrossReads) {
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[A"}, {"\x1b[", "A"}, {"\x1b[2", "4~"}, {"\x1bO", "P"}, {"\x1b", "a"}};
  // Runs parallel to splits by index, so a new split needs its code at the same place. The third,
  // "\x1b[2" and "4~", joins to "\x1b[24~", which is 1134.
  const std::vector<int> expected = {1072, 1072, 1134, 1059, 1030};
  for (std::size_t i = 0; i < splits.size(); ++i) {
    KeyDecoder d;
    d.feed(splits[i][0]);
    EXPECT_TRUE(d.incomplete()) << i;
    // A first half that was already reported as keys would show here, for example "\x1b[" as 1026.
    EXPECT_FALSE(d.has_input()) << i;
    d.feed(splits[i][1]);
    EXPECT_FALSE(d.incomplete()) << i;
    EXPECT_EQ(drain(d), std::vector<int>{expected[i]}) << i;
  }
}

TEST(KeyDecoder, ForceWithNothingHeldDoesNothing) {
  KeyDecoder d;
  d.feed("x");
  // The 'x' is decoded and queued but not held, so force() must neither drop it nor report it
  // twice.
  d.force();
  EXPECT_EQ(drain(d), std::vector<int>{'x'});
  // The same call with the queue empty as well: it must not make up an event.
  d.force();
  EXPECT_FALSE(d.next().has_value());
}

TEST(KeyDecoder, ForceLeavesNothingHeld) {
  // Partial sequences whose forced first key leaves another partial one behind.
  for (const std::string bytes :
       {"\x1b[3", "\x1b[1;", "\x1bO", "\x1b[", "\x1b[;u", "\x1b[\x1b[2", "\x1b[\x1b\x1bP0\x1b[3"}) {
    KeyDecoder d;
    d.feed(bytes);
    // One call has to settle everything. In "\x1b[\x1b[2" the first introducer is cut short by the
    // second Escape, and what follows is again an unfinished sequence that must not be left
    // waiting.
    d.force();
    EXPECT_FALSE(d.incomplete()) << ::testing::PrintToString(bytes);
    // Which keys the pieces turn into is not checked here, only that nothing of them stays behind.
    drain(d);
    // A leftover byte would change this key: after a held Escape, for one, it would come out as
    // Alt-k instead of 'k'.
    d.feed("k");
    EXPECT_EQ(drain(d), std::vector<int>{'k'}) << ::testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, MouseReportsBecomeClicksAndWheelSteps) {
  // The old report is "\x1b[M" and three raw bytes, for button, column and row, each with 32
  // added. Button 0 is the left press and 3 is a release that does not say of which button. Column
  // 11 and row 6 count from 1, so the cell expected below is row 5, column 10.
  const std::string x10_click = std::string("\x1b[M") + char(32 + 0) + char(32 + 11) +
                                char(32 + 6) + "\x1b[M" + char(32 + 3) + char(32 + 11) +
                                char(32 + 6);
  // 0xF0 is 240, and 240 - 32 = 208 is column 207 counted from 0. The same byte would open a
  // four-byte UTF-8 character, so the decoder has to take the three bytes after "\x1b[M" raw,
  // before any character decoding.
  const std::string x10_far = std::string("\x1b[M") + char(32) + char(0xF0) + char(32 + 30) +
                              "\x1b[M" + char(35) + char(0xF0) + char(32 + 30);
  struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
    // Rows without a click give 0, 0, the position last_click keeps when nothing is assigned to
    // it.
    int row, column;  // of the last click
  };
  // In the "\x1b[<" form the numbers are button, column and row, with a final 'M' for a press and
  // 'm' for a release. A left click takes both in the same cell: 0;11;6 pressed and released is a
  // click at row 5, column 10, while a release at column 12 gives nothing. Adding 16 to the button
  // means Ctrl is held and changes nothing, 32 marks motion, and 64 and 65 are the wheel up and
  // down. A column of 0 is malformed, as they start at 1.
  const MouseCase cases[] = {
      {"left click", "\x1b[<0;11;6M\x1b[<0;11;6m", {Click}, 5, 10},
      {"click with ctrl held", "\x1b[<16;2;3M\x1b[<16;2;3m", {Click}, 2, 1},
      {"release elsewhere is no click", "\x1b[<0;11;6M\x1b[<0;12;6m", {}, 0, 0},
      {"release alone is no click", "\x1b[<0;11;6m", {}, 0, 0},
      {"the right button clicks nothing", "\x1b[<2;4;4M\x1b[<2;4;4m", {}, 0, 0},
      // The middle button pastes: its release may come anywhere, but only after its press.
      {"middle click", "\x1b[<1;4;4M\x1b[<1;9;7m\x1b[<1;4;4m", {MiddleClick}, 0, 0},
      {"dragging reports nothing", "\x1b[<0;4;4M\x1b[<32;5;4M\x1b[<0;5;4m", {}, 0, 0},
      {"wheel", "\x1b[<64;9;9M\x1b[<65;9;9M\x1b[<65;9;9M", {WheelUp, WheelDown, WheelDown}, 0, 0},
      {"old-style click", x10_click, {Click}, 5, 10},
      {"old-style click far right", x10_far, {Click}, 29, 207},
      {"old-style wheel", std::string("\x1b[M") + char(96) + "!!", {WheelUp}, 0, 0},
      {"keys around a click", "1\x1b[<0;3;3M\x1b[<0;3;3m+", {'1', Click, '+'}, 2, 2},
      {"malformed reports are dropped",
       "\x1b[<0;3M\x1b[<;1;1M\x1b[<0;1;1;1M\x1b[<0;0;1M\x1b[<0;0;1mz",
       {'z'},
       0,
       0},
  };
  for (const MouseCase& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes);
    d.force();
    std::vector<int> codes;
    ScreenPosition last_click;
    // Written out instead of calling drain(), which would throw away the cell of the click.
    while (auto input = d.next()) {
      codes.push_back(code_of(*input));
      if (input->kind == InputEvent::Kind::Click) last_click = input->cell;
    }
    EXPECT_EQ(codes, c.codes) << c.name;
    EXPECT_EQ(last_click.row, c.row) << c.name;
    EXPECT_EQ(last_click.column, c.column) << c.name;
  }
}

TEST(KeyDecoder, BracketedPasteIsOneEventWithItsText) {
  struct PasteCase {
    const char* name;
    // Each element is one feed(), so a row can cut the text and both markers wherever it likes.
    std::vector<std::string> feeds;
    std::string text;
    std::vector<int> after;  // the keys that follow the paste
  };
  // Inside a paste nothing is a key: "\x1b[A", '\r' and '\x03' stay as they are, and so does an
  // Escape right before the end marker. Characters become screen codes, so the pi is 0xE3 and the
  // e with an acute is 0x82, though typed as a key the latter would be Alt-e. The euro sign and
  // the stray 0xFF have no code and vanish, which leaves the space before them and the '!'.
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
    KeyDecoder d;
    for (const std::string& f : c.feeds) d.feed(f);
    // Read before force(): the end marker alone completes a paste, with no delay to run out.
    const std::optional<InputEvent> paste = d.next();
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(paste && paste->kind == InputEvent::Kind::Paste) << c.name;
    EXPECT_EQ(paste->text, c.text) << c.name;
    d.force();
    EXPECT_EQ(drain(d), c.after) << c.name;
  }
}

TEST(KeyDecoder, APasteOverTheBoundIsRefusedWhole) {
  // The bound itself is still accepted and one byte more is refused, so an off-by-one in either
  // direction fails.
  for (const std::size_t size : {KeyDecoder::MaxPasteBytes, KeyDecoder::MaxPasteBytes + 1}) {
    KeyDecoder d;
    d.feed("\x1b[200~" + std::string(size, '7') + "\x1b[201~8");
    const bool refused = size > KeyDecoder::MaxPasteBytes;
    EXPECT_EQ(d.take_refusal(), refused) << size;
    if (!refused) {
      // Only the accepted paste is in the queue, ahead of the '8'. For the refused one this step
      // is skipped, and the drain below then shows that no part of it was queued, neither cut to
      // size nor as loose digits.
      const std::optional<InputEvent> paste = d.next();
      ASSERT_TRUE(paste && paste->kind == InputEvent::Kind::Paste);
      EXPECT_EQ(paste->text, std::string(size, '7'));
    }
    // Its end is found all the same: what follows is a key again.
    EXPECT_EQ(drain(d), std::vector<int>{'8'}) << size;
  }
}

// Reads at given times on a fake clock, with the holds run out as the input's owner does:
// force() once hold_ms() has passed since the last read with nothing more.
struct TimedRead {
  // Times must not go down from one read to the next, as the clock below only runs forward.
  int at_ms;
  std::string bytes;
};

// A paste shows up twice: as the Paste marker in codes, which keeps its place among the keys, and
// as its text in pastes.
struct TimedOutcome {
  std::vector<int> codes;
  std::vector<std::string> pastes;
  bool refused = false;
};

// Plays the input's owner on a fake clock: before each read it runs out the holds that have ended
// by then, feeds the bytes, and sets a new deadline if something is held. With "\x1b" read at 0
// and the next read at 600, a delay below 600 makes the Escape a key first, while a delay of 1000
// lets the new bytes join it.
TimedOutcome run_timed(const std::vector<TimedRead>& reads,
                       int escape_delay_ms = KeyDecoder::EscapeDelayMs) {
  KeyDecoder::Setup setup;
  setup.escape_delay_ms = escape_delay_ms;
  KeyDecoder d(std::move(setup));
  TimedOutcome out;
  // Has a meaning only while d.incomplete() is true. The 0 is never compared, as a new decoder
  // holds nothing and the first feed that does sets a deadline.
  std::int64_t deadline = 0;
  // Called after every feed and every force, so events are collected as they arise and the queue
  // does not fill up over a long run.
  const auto take = [&] {
    while (auto input = d.next()) {
      out.codes.push_back(code_of(*input));
      if (input->kind == InputEvent::Kind::Paste) out.pastes.push_back(input->text);
    }
    // take_refusal() stands first so that it is called each time; the other way round, || would
    // skip it once one refusal was seen. The result stays true from the first refusal on.
    out.refused = d.take_refusal() || out.refused;
  };
  const auto run_clock_to = [&](std::int64_t now) {
    // With <=, a hold that ends at the very moment of a read runs out before that read's bytes are
    // fed.
    while (d.incomplete() && deadline <= now) {
      d.force();
      // force() may leave something held with a wait of its own. Its deadline counts from the old
      // one, not from now, so several holds can run out one after another within a single long
      // gap.
      if (d.incomplete()) deadline += d.hold_ms();
      take();
    }
  };
  for (const TimedRead& r : reads) {
    // Has to come before feed(): bytes fed first would join a sequence whose time was already
    // over.
    run_clock_to(r.at_ms);
    d.feed(r.bytes);
    // Every read starts the wait anew, from its own time. That is why a paste that trickles in at
    // one byte per 900 ms does not stall, although the whole takes 2700 ms.
    if (d.incomplete()) deadline = r.at_ms + d.hold_ms();
    take();
  }
  // A minute past the last read, so that whatever that read left held is settled too. reads must
  // not be empty, or back() is undefined.
  run_clock_to(reads.back().at_ms + 60000);
  EXPECT_FALSE(d.incomplete());
  return out;
}

TEST(KeyDecoder, PastesAndStringsAcrossStallsOnAFakeClock) {
  const int P = Paste;
  // One byte past the bound for strings. Such a string is over after a gap of 100 ms, whereas a
  // short one, "\x1b]1" with "2" 100 ms later, still goes on.
  const std::string huge_string = "\x1b]" + std::string(KeyDecoder::MaxStringBytes + 1, '1');
  struct TimedCase {
    const char* name;
    std::vector<TimedRead> reads;
    std::vector<int> codes;
    std::vector<std::string> pastes;
    bool refused;
  };
  // After a stall the decoder tells text from keys by what comes with a byte. A paste "12" stalls,
  // '5' comes alone at 3000, and nothing follows in time: '5' is a key and the paste is dropped
  // with a refusal. If 'D' comes at 3000 and "x\r" with the end marker at 3010, all of it is still
  // the paste's text. A string dropped the same way is no refusal, as it held nothing the user
  // entered.
  const TimedCase cases[] = {
      // Stalls: the rest of a paste or string comes in a burst and stays text.
      {"paste resumed by a burst after a stall",
       {{0, "\x1b[200~12"}, {1500, "34 Dtouch RAN\r\x1b[201~"}, {1600, "5"}},
       {P, '5'},
       {"1234 Dtouch RAN\r"},
       false},
      {"paste trickling a byte at a time",
       {{0, "\x1b[200~1"}, {900, "D"}, {1800, "\r"}, {2700, "\x1b[201~"}},
       {P},
       {"1D\r"},
       false},
      {"paste resumed by one byte with more right after it",
       {{0, "\x1b[200~1"}, {3000, "D"}, {3010, "x\r\x1b[201~"}},
       {P},
       {"1Dx\r"},
       false},
      {"paste end marker split by a stall",
       {{0, "\x1b[200~7\x1b[201"}, {2000, "~"}},
       {P},
       {"7"},
       false},
      {"string resumed by a burst after a stall",
       {{0, "\x1b]11;rgb:ff"}, {1500, "ff/0000/0000\x1b\\"}, {1600, "z"}},
       {'z'},
       {},
       false},
      // The other side: after a stall, a key typed alone is a key and ends what was open.
      {"key alone after a stalled paste",
       {{0, "\x1b[200~12"}, {3000, "5"}, {3400, "+"}},
       {'5', '+'},
       {},
       true},
      // An Escape alone may be the start of the end marker: it is text, never a key, and the
      // paste waits on until a key ends it.
      {"escape alone after a stalled paste",
       {{0, "\x1b[200~1"}, {2000, "\x1b"}, {9000, "5"}},
       {'5'},
       {},
       true},
      {"end marker's escape alone after a stall, the rest later",
       {{0, "\x1b[200~1"}, {2000, "\x1b"}, {4000, "[201~"}},
       {P},
       {"1"},
       false},
      {"arrow alone after a stalled paste",
       {{0, "\x1b[200~1"}, {2000, "\x1b[A"}},
       {1072},
       {},
       true},
      {"paste start alone after a stalled paste starts a new one",
       {{0, "\x1b[200~1"}, {2000, "\x1b[200~"}, {2100, "2\x1b[201~"}},
       {P},
       {"2"},
       true},
      {"key alone after a stalled string", {{0, "\x1b]11;rgb"}, {2000, "z"}}, {'z'}, {}, false},
      {"string longer than any reply ends at a pause",
       {{0, huge_string}, {100, "z"}},
       {'z'},
       {},
       false},
      // Introducers that nothing follows for a whole quiet spell are Alt keys.
      {"alt keys that open sequences, typed alone",
       {{0, "\x1bP"},
        {1100, "1"},
        {2200, "\x1b]"},
        {3300, "3"},
        {4400, "\x1bX"},
        {5500, "\x1b^"},
        {6600, "\x1b_"},
        {7700, "\x1b["},
        {8800, "\x1bO"},
        {9900, "4"}},
       {7025, '1', 1027, '3', 7045, 7125, 7130, 1026, 7024, '4'},
       {},
       false},
      {"introducer with text in the same read is a string",
       {{0, "\x1b]1"}, {100, "2"}, {200, "\x07"}, {300, "3"}},
       {'3'},
       {},
       false},
      // Typed at a person's pace: the line end shows the string was Alt-Shift-x.
      {"5, alt-shift-x, 7 and enter",
       {{0, "5"}, {300, "\x1bX"}, {600, "7"}, {900, "\r"}},
       {'5', 7045, '7', 13},
       {},
       false},
      {"alt-shift-o, then escape", {{0, "\x1bO"}, {300, "\x1b"}}, {7024, 27}, {}, false},
      // What a silence ended is dropped, never read again as keys: only what follows counts.
      {"string stalled, then enter alone", {{0, "\x1b]7"}, {2000, "\r"}}, {13}, {}, false},
      {"string stalled, then a burst with a line end",
       {{0, "\x1b]11;rgb:ff"}, {2000, "ff\r5"}},
       {13, '5'},
       {},
       false},
      {"sequence stalled, then another", {{0, "\x1b[1;5"}, {2000, "\x1b[A"}}, {1072}, {}, false},
  };
  for (const TimedCase& c : cases) {
    const TimedOutcome out = run_timed(c.reads);
    EXPECT_EQ(out.codes, c.codes) << c.name;
    EXPECT_EQ(out.pastes, c.pastes) << c.name;
    EXPECT_EQ(out.refused, c.refused) << c.name;
  }
}

// A slow link: each form's bytes in two reads 600 ms apart, under ESCDELAY=1000. Split into keys,
// any of them would change the stack or quit; whole, each is its key or nothing, and a lone
// Escape after it is still a key.
TEST(KeyDecoder, SequencesSlowedByALinkAreNeverKeys) {
  // The cut at byte 30 falls among the zeros, so the second half is only zeros and "~". If the
  // first half were given up at its length bound or at the pause, those zeros would come out as
  // typed digits.
  const std::string overlong = "\x1b[2" + std::string(62, '0') + "00~";
  const struct {
    const char* name;
    std::string first, rest;
    // Without the Escape that ends each run; the loop adds its 27.
    std::vector<int> codes;
  } cases[] = {
      {"Alt-e with an acute", "\x1b", "\xc3\xa9", {}},
      {"Alt-pound", "\x1b", "\xc2\xa3", {}},
      {"Linux console F3", "\x1b[", "[C", {1061}},
      {"rxvt Ctrl-Left", "\x1bO", "d", {3115}},
      {"konsole Shift-F1", "\x1bO", "2P", {1084}},
      {"an unknown SS3", "\x1bO", "z", {}},
      {"an unknown control sequence", "\x1b[9", "9;5y", {}},
      {"an overlong sequence", overlong.substr(0, 30), overlong.substr(30), {}},
      {"half a click", "\x1b[<0;3", ";3M", {}},
      {"a paste's end marker", "\x1b[200~1+2\x1b", "[201~", {Paste}},
  };
  for (const auto& c : cases) {
    std::vector<int> codes = c.codes;
    codes.push_back(27);
    // The 600 ms gap is shorter than the delay of 1000, so the first part is still held when the
    // rest arrives. The Escape follows 1400 ms later and has nothing after it, so it must come out
    // as 27: this shows that the sequence before it left nothing open that would swallow it.
    EXPECT_EQ(run_timed({{0, c.first}, {600, c.rest}, {2000, "\x1b"}}, 1000).codes, codes)
        << c.name;
  }
  // Under the usual delay only the lone Escape is told apart by time: the link splits Alt-e
  // into Escape and a Meta-e, but a sequence begun is still whole.
  EXPECT_EQ(run_timed({{0, "\x1b"}, {600, "\xc3\xa9"}}).codes, (std::vector<int>{27, 1023}));
  // The same 600 ms that ended the lone Escape above do not end "\x1b[", so a begun sequence is
  // held longer than the Escape delay.
  EXPECT_EQ(run_timed({{0, "\x1b["}, {600, "3~"}}).codes, std::vector<int>{keys::Delete});
}

TEST(KeyDecoder, AnOpenPasteHoldsForTheQuietSpellThenWaitsWithoutATimer) {
  KeyDecoder d;
  d.feed("\x1b[200~42");
  EXPECT_TRUE(d.incomplete());
  // The wait inside a paste is the quiet spell, not the Escape delay, which would be too short for
  // a slow link.
  EXPECT_EQ(d.hold_ms(), KeyDecoder::QuietSpellMs);
  // For an open paste the first force() does not end it but marks it stalled. incomplete() turns
  // false, so the caller sets no more timers, while the text "42" is kept.
  d.force();
  // Stalled: nothing to time out, nothing decoded, the paste still open.
  EXPECT_FALSE(d.incomplete());
  EXPECT_FALSE(d.has_input());
  // Forcing a stalled paste again must not turn its text into keys or drop it.
  d.force();
  EXPECT_FALSE(d.has_input());
  // The '7' comes with the end marker in one read, so it is text and the paste is "42" and "7"
  // joined. Alone, followed by a pause, it would have been a key and ended the paste.
  d.feed("7\x1b[201~");
  const std::optional<InputEvent> paste = d.next();
  ASSERT_TRUE(paste && paste->kind == InputEvent::Kind::Paste);
  EXPECT_EQ(paste->text, "427");
  EXPECT_FALSE(d.take_refusal());
}

TEST(KeyDecoder, TypeAheadIsBoundedAndTheExcessRefused) {
  KeyDecoder d;
  // The '2' at the end shows which side gives way: a queue that dropped its oldest keys would end
  // in '2' instead of '1'.
  d.feed(std::string(KeyDecoder::MaxQueuedKeys + 500, '1') + "2");
  // The 501 keys that did not fit give one refusal, not one each.
  EXPECT_TRUE(d.take_refusal());
  EXPECT_FALSE(d.take_refusal());  // told once
  const std::vector<int> codes = drain(d);
  ASSERT_EQ(codes.size(), KeyDecoder::MaxQueuedKeys);
  EXPECT_EQ(codes.back(), '1');  // the first keys are kept, the latest refused
  // Room again once keys are taken.
  d.feed("3");
  EXPECT_EQ(drain(d), std::vector<int>{'3'});
  EXPECT_FALSE(d.take_refusal());
}

TEST(KeyDecoder, QueuedPasteTextIsBounded) {
  KeyDecoder d;
  const std::string paste = "\x1b[200~" + std::string(KeyDecoder::MaxPasteBytes, '5') + "\x1b[201~";
  std::string pastes;
  // One paste more than fits in the total. Each has exactly the size allowed for a single paste,
  // so only the bound on all queued text can refuse one.
  for (std::size_t i = 0; i < KeyDecoder::MaxQueuedPasteBytes / KeyDecoder::MaxPasteBytes + 1; ++i)
    pastes += paste;
  // All in one feed, with nothing taken in between, so the pastes have to pile up in the queue.
  d.feed(pastes);
  EXPECT_TRUE(d.take_refusal());
  int taken = 0;
  while (auto input = d.next()) {
    EXPECT_EQ(input->kind, InputEvent::Kind::Paste);
    // A paste that no longer fits is left out whole; one cut down to the room left would fail
    // here.
    EXPECT_EQ(input->text.size(), KeyDecoder::MaxPasteBytes);
    ++taken;
  }
  EXPECT_EQ(taken, static_cast<int>(KeyDecoder::MaxQueuedPasteBytes / KeyDecoder::MaxPasteBytes));
  // The loop above emptied the queue, so its text must no longer count against the bound and a
  // full-size paste fits again.
  d.feed(paste);
  const std::optional<InputEvent> last = d.next();
  EXPECT_TRUE(last && last->kind == InputEvent::Kind::Paste);
}

TEST(KeyDecoder, NoticesTheKeyboardProtocolReplyOnly) {
  // The reply is "\x1b[?", exactly one number and 'u'. Any number will do, 0 included, as it is
  // the answer itself that shows the protocol is known. A final 'c' is the reply to another
  // question, and no number or two numbers do not count.
  const std::pair<std::string, bool> cases[] = {
      {"\x1b[?0u", true},      {"\x1b[?31u", true}, {"x\x1b[?1uy", true},
      {"\x1b[?62;22c", false}, {"\x1b[?u", false},  {"\x1b[?1;2u", false},
  };
  for (const auto& [bytes, reply] : cases) {
    KeyDecoder d;
    d.feed(bytes);
    d.force();
    EXPECT_EQ(d.keyboard_protocol_reply(), reply) << ::testing::PrintToString(bytes);
    // Reply or not, the sequence itself gives no key; only the 'x' and 'y' around it may come
    // through.
    for (const int code : drain(d)) EXPECT_TRUE(code == 'x' || code == 'y') << code;
  }
}

TEST(KeyDecoder, LatinOneIsAltUntilTheTerminalSaysItSendsEscapeForAlt) {
  // A terminal's report on a private mode: mode 1036, which makes Alt send an Escape first, then
  // its state. As the rows show, 1 and 3 count as set, while 0, 2 and 4 do not.
  const std::string set = "\x1b[?1036;1$y";
  struct LatinCase {
    const char* name;
    // False stands for a locale of one-byte characters, where 0xF3 alone is the letter that UTF-8
    // sends as "\xc3\xb3".
    bool utf8;
    std::string bytes;
    std::vector<int> codes;
    // The screen code of the accented character behind the event, one for each entry in codes, or
    // 0 where there is none. It is 0 for a plain 'z' too.
    std::vector<int> typed;
    bool refused;
  };
  // ó ò å ö ã: Alt-s, Alt-r, Alt-e, Alt-v, Alt-c as an eighth-bit Meta sends them; the screen
  // has glyphs for the first four.
  const std::string accents = "\xc3\xb3\xc3\xb2\xc3\xa5\xc3\xb6\xc3\xa3";
  // The first letter of accents traced: with no reply it is Alt-s, 1031, and typed holds 0xA2, the
  // letter it may have been instead. Once the terminal says that Alt sends an Escape, the letter
  // can only be itself, so the code is 0xA2. The last letter has no glyph: as Alt-c it is a good
  // key, but as a character there is nothing to report and it is refused.
  const LatinCase cases[] = {
      {"no reply: alt keys",
       true,
       accents,
       {1031, 1019, 1018, 1047, 1046},
       {0xA2, 0x95, 0x86, 0x94, 0},
       false},
      {"confirmed: characters, one with no glyph refused",
       true,
       set + accents + "z",
       {0xA2, 0x95, 0x86, 0x94, 'z'},
       {0xA2, 0x95, 0x86, 0x94, 0},
       true},
      {"set for good", true, "\x1b[?1036;3$y\xc3\xb3", {0xA2}, {0xA2}, false},
      {"reset, unknown or reset for good: alt keys",
       true,
       "\x1b[?1036;2$y\x1b[?1036;0$y\x1b[?1036;4$y\xc3\xb3",
       {1031},
       {0xA2},
       false},
      {"another mode's state says nothing", true, "\x1b[?1039;1$y\xc3\xb3", {1031}, {0xA2}, false},
      {"a later reset brings alt back",
       true,
       set + "\x1b[?1036;2$y\xc3\xb3",
       {1031},
       {0xA2},
       false},
      {"confirmed: alt as escape still alt", true, set + "\x1bs\x1b\xc3\xb3", {1031}, {0}, false},
      {"one-byte locale: the eighth bit is alt whatever the reply",
       false,
       set + "\xf3\xe3",
       {1031, 1046},
       {0xA2, 0},
       false},
      {"a character outside latin-1 with no glyph is refused",
       true,
       "\xe2\x82\xacz",
       {'z'},
       {0},
       true},
  };
  for (const LatinCase& c : cases) {
    KeyDecoder::Setup setup;
    setup.utf8 = c.utf8;
    KeyDecoder d(std::move(setup));
    d.feed(c.bytes);
    d.force();
    std::vector<int> codes, typed;
    while (auto input = d.next()) {
      codes.push_back(code_of(*input));
      // Taken from the same event as the code, so the two vectors stay in step.
      typed.push_back(input->typed);
    }
    EXPECT_EQ(codes, c.codes) << c.name;
    EXPECT_EQ(typed, c.typed) << c.name;
    EXPECT_EQ(d.take_refusal(), c.refused) << c.name;
  }
}

// kf1 as "ESC [ ?", the start of the replies the program asks for.
const KeyStrings CollidingStrings = KeyStrings::of_description(
    [](const std::string& name) -> std::string { return name == "kf1" ? "\x1b[?" : ""; });

TEST(KeyDecoder, RepliesComeBeforeAKeyStringThatSharesTheirStart) {
  // The same bytes whole and in pieces. The second row pauses twice right after "\x1b[?", which is
  // then all of kf1's string, and the decoder must go on waiting instead of reporting F1.
  const std::vector<std::vector<std::string>> reads = {
      {"\x1b[?0u\x1b[?1036;1$y\x1b[?62;22cz"},
      {"\x1b[?", "0u\x1b[?", "1036;1$", "y\x1b[?62;22c", "z"},
  };
  for (const std::vector<std::string>& split : reads) {
    KeyDecoder::Setup setup;
    setup.strings = CollidingStrings;
    KeyDecoder d(std::move(setup));
    for (const std::string& bytes : split) d.feed(bytes);
    // No force() here: the replies end at their own last bytes, and only the 'z' is a key.
    EXPECT_EQ(drain(d), std::vector<int>{'z'}) << split.size();
    EXPECT_TRUE(d.keyboard_protocol_reply());
    EXPECT_TRUE(d.alt_sends_escape());
  }
  // The key itself, once nothing more comes, and with a key after it.
  KeyDecoder::Setup setup;
  setup.strings = CollidingStrings;
  KeyDecoder d(std::move(setup));
  d.feed("\x1b[?");
  EXPECT_TRUE(d.incomplete());
  // With the wait over, no reply can follow any more and the held bytes are F1.
  d.force();
  // No force() for this one: 'z' continues none of the replies, so it settles the matter at once,
  // as F1 and then a 'z' of its own.
  d.feed("\x1b[?z");
  EXPECT_EQ(drain(d), (std::vector<int>{keys::F1, keys::F1, 'z'}));
}

TEST(KeyDecoder, LongTypeAheadIsNotTruncated) {
  // Far more than the decoder's internal buffer, in one read.
  std::string text;
  // Digits that count up by position, so a lost, doubled or swapped byte moves the ones after it
  // and shows in the comparison.
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('0' + i % 10);
  const std::vector<int> codes = decode(text);
  // Must stop the test on a mismatch, as the loop below indexes codes by the length of text. It
  // also means that KeyDecoder::MaxQueuedKeys cannot go below 5000 without changing this test.
  ASSERT_EQ(codes.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) ASSERT_EQ(codes[i], text[i]) << i;
}

TEST(KeyDecoder, RandomBytesNeverBreakLaterKeys) {
  // A fixed seed, so a failing round comes up again on the next run with the same standard
  // library. Another library may draw other bytes, as the standard fixes the generator's output
  // but not that of the distribution.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    // A new decoder for each round, so the round number in the message is enough to find the junk
    // that caused a failure.
    KeyDecoder d;
    std::string junk;
    for (int i = 0; i < 64; ++i) junk += static_cast<char>(byte(rng));
    d.feed(junk);
    d.force();
    d.force();  // a paste or string the junk opened is stalled by now
    // What the junk itself decodes to does not matter and is thrown away.
    drain(d);
    // Whatever came before, a key typed alone after a pause stands on its own.
    d.feed("k");
    // Needed if the junk left a paste or string open: a lone byte after a stall is held until it
    // is clear that nothing follows, and only then is it a key.
    d.force();
    EXPECT_EQ(drain(d), (std::vector<int>{'k'})) << round;
  }
}

}  // namespace
}  // namespace velmor
