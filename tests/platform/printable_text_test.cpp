// Outside text escaped before it is printed: no byte of it may act on the terminal.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace velmor {
namespace {

TEST(PrintableText, EscapesEveryByteATerminalWouldObey) {
  using namespace std::string_literals;
  const struct {
    std::string in;
    const char* utf8;   // under a UTF-8 character set
    const char* eight;  // under an 8-bit character set
  } cases[] = {
      {"", "", ""},
      {"xterm-256color", "xterm-256color", "xterm-256color"},
      {"\x1b]0;owned\a", "\\e]0;owned\\x07", "\\e]0;owned\\x07"},
      {"\x1b[2J\x1b"
       "c",
       "\\e[2J\\ec", "\\e[2J\\ec"},
      {"a\\e", "a\\\\e", "a\\\\e"},  // a backslash cannot pass for an escape
      {"\\x1b", "\\\\x1b", "\\\\x1b"},
      {"nul\0in"s, "nul\\x00in", "nul\\x00in"},
      {"\t\n\r\x7f", "\\x09\\x0a\\x0d\\x7f", "\\x09\\x0a\\x0d\\x7f"},
      {"\x1f \x20~", "\\x1f  ~", "\\x1f  ~"},
      // A lone 8-bit CSI, and U+009B (its UTF-8 form): both C1 controls.
      {"\x9b"
       "31m",
       "\\x9b31m", "\\x9b31m"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J", "\xc2\\x9b2J"},
      {"\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f", "\xc2\\x80\xc2\\x9f"},
      // Characters just past the C1 range, and wider ones, pass under UTF-8.
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80",
       "\xe2\\x82\xac \xf0\\x9f\\x98\\x80"},
      {"\xc3\x9b", "\xc3\x9b", "\xc3\\x9b"},  // U+00DB, whose second byte is CSI in 8 bits
      // Not well-formed UTF-8: each such byte is shown by its value.
      {"\xe9t\xe9", "\\xe9t\\xe9", "\xe9t\xe9"},
      {"\xe2\x9b"
       "A",
       "\\xe2\\x9bA",
       "\xe2\\x9b"
       "A"},                                                                // a cut sequence
      {"\xc0\x9b", "\\xc0\\x9b", "\xc0\\x9b"},                              // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\xed\xa0\\x80"},                 // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xff\xfe", "\\xff\\xfe", "\xff\xfe"},
      {"\xe2\x82", "\\xe2\\x82", "\xe2\\x82"},  // cut at the end of the text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable_text(c.in, true), c.utf8) << printable_text(c.in, true);
    EXPECT_EQ(printable_text(c.in, false), c.eight) << printable_text(c.in, false);
  }
}

TEST(PrintableText, FollowsTheCharacterSetOfTheLocale) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(printable_text("\xc3\x9b"), "\xc3\\x9b");
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    EXPECT_EQ(printable_text("\xc3\x9b\x1b"), "\xc3\x9b\\e");
  } else {
    ADD_FAILURE() << "the C.UTF-8 locale is not available";
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace velmor
