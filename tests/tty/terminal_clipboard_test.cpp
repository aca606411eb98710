// Clipboard text: screen codes to UTF-8 and base64.
#include "tty/terminal_clipboard.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// Compares both conversions with literal expected bytes, so no terminal or descriptor is involved.
TEST(TerminalClipboard, Base64OfEachPaddingLength) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"2.5", "Mi41"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(base64(text), encoded) << text;
  // The explicit length keeps the zero byte: ff fe 00 splits into 63, 63, 56 and 0.
  EXPECT_EQ(base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(TerminalClipboard, ScreenCodesBecomeUtf8WithoutControlCodes) {
  EXPECT_EQ(utf8_of_screen_text(" -12.5000"), " -12.5000");
  EXPECT_EQ(utf8_of_screen_text("\xe3\xf8\xb3"), "\xcf\x80\xc2\xb0\xe2\x94\x82");  // π ° │
  // The literal is split because b would otherwise be read as another digit of \x7f.
  EXPECT_EQ(utf8_of_screen_text("a\r\n\x01\x7f"
                                "b"),
            "ab");
}

}  // namespace
}  // namespace velmor
